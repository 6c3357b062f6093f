#pragma once

#include "engine/audio/AudioBackend.h"

namespace engine {

// The backend of headless runs and tests: nothing is heard.
class SilentAudioBackend : public AudioBackend {
public:
    void Start(const AudioSource&) override {}
    void Stop(const AudioSource&) override {}
    void Update(const AudioSource&) override {}
};

}  // namespace engine

#pragma once

#include <string>

#include "engine/DataAsset.h"
#include "engine/Handle.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"

namespace Ostrale::Core::Sounds {

// One sound's description, loaded from "Sounds/SoundDatas/".
class SoundData : public engine::DataAsset {
public:
    std::string audioName;
    engine::AudioClip audioClip;
    engine::Handle<engine::AudioSource> audioSource;  // kept for the editor tooling; never read
    bool isLoop = false;
    bool playOnAwake = false;
    float volume = 1.0f;
    float pitch = 1.0f;
    bool inWindowEditor = false;
};

}  // namespace Ostrale::Core::Sounds

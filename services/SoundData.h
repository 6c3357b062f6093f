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
    // A volume of 0 to 1 and a pitch of -3 to 3 (negative plays backwards): a volume of 100
    // for 1.0 mixed the sound as a blast of clipped noise.
    static constexpr float kMaxPitch = 3.0f;
    void OnLoaded(engine::ReadContext& context) override;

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

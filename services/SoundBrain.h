#pragma once

#include <array>
#include <memory>
#include <vector>

#include "core/Singleton.h"
#include "engine/Handle.h"
#include "engine/audio/AudioSource.h"
#include "services/Enum_Sounds.h"
#include "services/SoundData.h"

namespace Ostrale::Core::Sounds {

// Turns the sound descriptions into one ready audio source each, on a child object named
// after the sound, and plays or stops them by name. Names that match no sound are ignored;
// playing one says so in the log, once for each.
class SoundBrain : public Ostrale::Helpers::Singleton<SoundBrain> {
public:
    class SoundsHolder {
    public:
        // Configures the source from the data: clip, looping, play-at-start, volume, pitch.
        SoundsHolder(engine::AudioSource& source, std::shared_ptr<SoundData> soundData);

        engine::Handle<engine::AudioSource> audioSource;
        std::shared_ptr<SoundData> data;
    };

    static constexpr const char* BasePath = "Assets/Resources/Sounds/SoundDatas/";
    static constexpr const char* LoadPath = "Sounds/SoundDatas/";

    std::vector<SoundsHolder> soundClasses;

    void InitializeBrain();
    void PlaySound(Enum_Sounds soundName);
    void StopSound(Enum_Sounds soundName);
    void StopAllSound();

private:
    SoundsHolder* FindSound(Enum_Sounds targetSound);
    void WarnUnheard(Enum_Sounds soundName);

    // The sounds (by value) already said to be missing: each is said once.
    std::array<bool, 64> warned_{};
};

}  // namespace Ostrale::Core::Sounds

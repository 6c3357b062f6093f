#pragma once

#include "core/Singleton.h"
#include "engine/Handle.h"
#include "engine/audio/AudioSource.h"
#include "services/Enum_Sounds.h"

namespace engine {
template <class T>
class TypeBuilder;
}  // namespace engine

// Plays the menu's music loop while the main menu shows and the run's from the start of a
// run through the fight and its result, cross-fading when the state changes. Both loops are
// sounds of the sound registry, at the volume their descriptions give; the fade runs on
// unscaled time, so the kick's slow motion or a pause never leaves a loop half faded. The
// audio switch still silences everything: it mutes the whole output.
class MusicSwitch : public Ostrale::Helpers::Singleton<MusicSwitch> {
public:
    Ostrale::Core::Sounds::Enum_Sounds menuMusic = Ostrale::Core::Sounds::Enum_Sounds::MenuMusic;
    Ostrale::Core::Sounds::Enum_Sounds runMusic = Ostrale::Core::Sounds::Enum_Sounds::Music;
    float fadeSeconds = 0.8f;

    static void Reflect(engine::TypeBuilder<MusicSwitch>& type);

    void OnCreate() override;
    void OnFirstFrame() override;
    void OnFrame() override;
    void OnDestroyed() override;

    // The loop playing or fading in, for tests; null before the first state.
    const engine::AudioSource* current() const { return in_.source.Get(); }

private:
    struct Voice {
        engine::Handle<engine::AudioSource> source;
        float fullVolume = 1.0f;
    };
    void OnMenu();
    void OnRun();
    void FadeTo(Ostrale::Core::Sounds::Enum_Sounds loop);
    Voice VoiceOf(Ostrale::Core::Sounds::Enum_Sounds sound) const;

    Voice in_;   // the loop that plays, or fades in
    Voice out_;  // the one fading out
    float fade_ = 1.0f;  // 0 at a change, 1 once it is done
};

/*
 * Keeps two voices, one coming in and one going out, and moves their volumes against each other
 * frame by frame. The state-entered events call FadeTo, as does the first frame when no loop is
 * set yet. FadeTo looks the loop up in the sound registry and makes the current voice the outgoing
 * one. OnFrame then advances the shared fade_ until the outgoing voice is stopped and dropped.
 */
#include "gameplay/MusicSwitch.h"

#include <algorithm>

#include "core/states/GamePlayState.h"
#include "core/states/MainMenuState.h"
#include "core/GameBrain.h"
#include "engine/Engine.h"
#include "engine/SceneObject.h"
#include "engine/TypeRegistry.h"
#include "services/EnumValueName.h"
#include "services/SoundBrain.h"

using Ostrale::Core::Sounds::Enum_Sounds;
using Ostrale::Core::Sounds::SoundBrain;
using Ostrale::Core::States::GamePlayState;
using Ostrale::Core::States::MainMenuState;

void MusicSwitch::OnCreate() {
    if (auto* menu = MainMenuState::Instance()) menu->MainMenu_OnEntered.Add(this, &MusicSwitch::OnMenu);
    if (auto* run = GamePlayState::Instance()) run->Gameplay_OnEntered.Add(this, &MusicSwitch::OnRun);
}

void MusicSwitch::OnDestroyed() {
    if (auto* menu = MainMenuState::Instance()) menu->MainMenu_OnEntered.Remove(this, &MusicSwitch::OnMenu);
    if (auto* run = GamePlayState::Instance()) run->Gameplay_OnEntered.Remove(this, &MusicSwitch::OnRun);
}

// The state may have been entered before this behaviour heard of it (the scene's first state
// starts while the scene is built): the loop then follows the state found on the first frame.
void MusicSwitch::OnFirstFrame() {
    if (in_.source) return;
    auto* brain = Ostrale::Core::GameBrain::Instance();
    const auto* state = brain ? brain->stateBrain().currentState() : nullptr;
    // The null test keeps a missing state from matching a missing menu instance. Every state but
    // the main menu gets the run's loop.
    FadeTo(state && state == MainMenuState::Instance() ? menuMusic : runMusic);
}

void MusicSwitch::OnMenu() { FadeTo(menuMusic); }

void MusicSwitch::OnRun() { FadeTo(runMusic); }

// Matches the enumerator's name against each description's audioName, and the first match wins.
// With no registry or no match the voice is empty, and FadeTo then leaves the current loop as it
// is.
MusicSwitch::Voice MusicSwitch::VoiceOf(Enum_Sounds sound) const {
    SoundBrain* sounds = SoundBrain::Instance();
    if (!sounds) return {};
    const Ostrale::Core::EnumValueName name(sound);
    for (const SoundBrain::SoundsHolder& holder : sounds->soundClasses)
        if (holder.data && holder.data->audioName == name.view()) return {holder.audioSource, holder.data->volume};
    return {};
}

void MusicSwitch::FadeTo(Enum_Sounds loop) {
    Voice next = VoiceOf(loop);
    if (!next.source || next.source == in_.source) return;
    // A loop still fading out from the change before stops now: only two ever sound at once.
    if (out_.source && out_.source != next.source) out_.source->Stop();
    out_ = in_;
    in_ = next;
    const bool resumes = in_.source->isPlaying();  // faded out a moment ago: it comes back
    if (!resumes) {
        in_.source->volume = 0.0f;
        in_.source->Play();
    }
    fade_ = fadeSeconds > 0.0f ? 0.0f : 1.0f;
    if (fade_ >= 1.0f) OnFrame();
}

void MusicSwitch::OnFrame() {
    if (!in_.source || (fade_ >= 1.0f && !out_.source)) return;
    // At 0.8 seconds, a frame of 0.016 adds 0.02, so the fade takes 50 frames.
    const float step = fadeSeconds > 0.0f ? engine().time().unscaledDeltaTime() / fadeSeconds : 1.0f;
    fade_ = std::min(1.0f, fade_ + step);
    // The max keeps a resumed loop from dropping: one caught at 0.3 of its full volume stays there
    // until fade_ passes 0.3.
    in_.source->volume = std::max(in_.source->volume, in_.fullVolume * fade_);
    if (out_.source) {
        // Likewise the min keeps a loop that had only reached 0.2 from jumping up; it starts to
        // fall once fade_ passes 0.8.
        out_.source->volume = std::min(out_.source->volume, out_.fullVolume * (1.0f - fade_));
        if (fade_ >= 1.0f) {
            out_.source->Stop();
            // The fade ended at zero, so the stopped source gets its full volume back.
            out_.source->volume = out_.fullVolume;
            out_ = {};
        }
    }
}

void MusicSwitch::Reflect(engine::TypeBuilder<MusicSwitch>& type) { ENGINE_FIELDS(type, menuMusic, runMusic, fadeSeconds); }

ENGINE_REFLECT(MusicSwitch, "MusicSwitch") { MusicSwitch::Reflect(type); }

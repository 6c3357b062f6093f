/*
 * Applies the sound choice to the audio system and to the widgets that show it. OnCreate reads the
 * stored choice and SetAudio receives a new one; both pass through Show, but only SetAudio writes
 * to the preferences.
 */
#include "ui/AudioSwitch.h"

#include "engine/Engine.h"
#include "engine/PreferencesStore.h"
#include "engine/TypeRegistry.h"
#include "engine/audio/AudioSystem.h"

namespace Ostrale::Core::UI {

void AudioSwitch::OnCreate() {
    // With nothing stored yet, sound is on.
    const bool on = engine().preferences().GetInt(KEY_AUDIO, 1) != 0;
    // Quietly: the stored choice is applied, not made again.
    if (toggle) toggle->SetOnQuietly(on);
    Show(on);
}

void AudioSwitch::SetAudio(bool isEnable) {
    Show(isEnable);
    engine::PreferencesStore& prefs = engine().preferences();
    prefs.SetInt(KEY_AUDIO, isEnable ? 1 : 0);
    prefs.Save();
}

void AudioSwitch::Show(bool isEnable) {
    engine().System<engine::AudioSystem>().SetMuted(!isEnable);
    if (label) label->text = isEnable ? onText : offText;
    if (background) background->color = isEnable ? onBackgroundColor : offBackgroundColor;
    // Each widget is optional. The icon comes last, so leaving early skips nothing else.
    if (!icon) return;
    icon->sprite = isEnable ? onSprite : offSprite;
    icon->color = isEnable ? onColor : offColor;
}

void AudioSwitch::Reflect(engine::TypeBuilder<AudioSwitch>& type) {
    ENGINE_FIELDS(type, toggle, icon, onSprite, offSprite, onColor, offColor, background, onBackgroundColor,
                  offBackgroundColor, label, onText, offText)
        .Operation("SetAudio", &AudioSwitch::SetAudio);
}

}  // namespace Ostrale::Core::UI

ENGINE_REFLECT(Ostrale::Core::UI::AudioSwitch, "AudioSwitch") { Ostrale::Core::UI::AudioSwitch::Reflect(type); }

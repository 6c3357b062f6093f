/*
 * Passes a button's press on to the sound brain with the sound chosen for that button.
 */
#include "ui/ButtonSound.h"

#include "engine/TypeRegistry.h"
#include "services/SoundBrain.h"

namespace Ostrale::Core::UI {

void ButtonSound::Play() {
    // Without a sound brain the press is simply silent.
    if (Sounds::SoundBrain* sounds = Sounds::SoundBrain::Instance()) sounds->PlaySound(sound);
}

void ButtonSound::Reflect(engine::TypeBuilder<ButtonSound>& type) {
    ENGINE_FIELDS(type, sound).Operation("Play", &ButtonSound::Play);
}

}  // namespace Ostrale::Core::UI

ENGINE_REFLECT(Ostrale::Core::UI::ButtonSound, "ButtonSound") { Ostrale::Core::UI::ButtonSound::Reflect(type); }

#pragma once

#include "engine/Behaviour.h"
#include "services/Enum_Sounds.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace Ostrale::Core::UI {

// The sound a button makes when it is pressed; the button's click wiring calls Play.
class ButtonSound : public engine::Behaviour {
public:
    Sounds::Enum_Sounds sound = Sounds::Enum_Sounds::Click;

    void Play();

    static void Reflect(engine::TypeBuilder<ButtonSound>& type);
};

}  // namespace Ostrale::Core::UI

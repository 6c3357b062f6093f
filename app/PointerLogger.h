#pragma once

#include <glm/glm.hpp>

#include "engine/Behaviour.h"

namespace engine {
class Input;
}

// Logs what the game sees of the pointer, one line per change: "pointer down X Y",
// "pointer move X Y" (while held) and "pointer up X Y", so a script's input can be checked
// in the smoke scene before any gameplay reads it.
class PointerLogger : public engine::Behaviour {
public:
    void OnCreate() override;
    void OnFrame() override;

private:
    void Say(const char* what, glm::vec2 at) const;

    engine::Input* input_ = nullptr;
    glm::vec2 last_{0.0f};
};

#pragma once

#include <glm/glm.hpp>

#include "engine/Behaviour.h"

// Spins its object about its own axes at `rotateVector` degrees per second of physics time.
class RotateScript : public engine::Behaviour {
public:
    glm::vec3 rotateVector{0.0f};

    void OnPhysicsTick() override;
};

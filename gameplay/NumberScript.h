#pragma once

#include <cstdint>

#include "engine/Behaviour.h"

// The whole number a scene object carries: the player's, the enemy's, or a gate's value.
// It sits on the same object as whatever reads it.
class NumberScript : public engine::Behaviour {
public:
    std::int32_t myNumber = 0;
};

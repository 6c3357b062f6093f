#pragma once

#include "engine/Behaviour.h"
#include "engine/tween/TweenSequence.h"

// A spear that thrusts out along its local z and draws back, for ever.
class SpearAnim : public engine::Behaviour {
public:
    void OnFirstFrame() override;

private:
    engine::TweenSequence _sequence;
};

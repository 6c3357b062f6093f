#pragma once

#include "engine/Behaviour.h"
#include "engine/tween/TweenSequence.h"

// A pendulum swinging between 40 and -40 degrees about its local z axis, for ever.
class Obs5 : public engine::Behaviour {
public:
    void OnFirstFrame() override;

private:
    engine::TweenSequence _sequence;
};

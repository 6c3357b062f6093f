#pragma once

#include "engine/Behaviour.h"

// A barrier at the side of the lane: whatever carries the tag "Character" and touches it is
// pushed 2 units back towards the lane and 1 unit forward, with a knock the player hears.
class BarrierScript : public engine::Behaviour {
public:
    void OnContactEnter(engine::Collider& other) override;
};

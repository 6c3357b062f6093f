#pragma once

#include "engine/Behaviour.h"
#include "engine/Handle.h"

namespace engine {
class BoxCollider;
}

// A zone that holds whatever carries the tag "Character" inside the x range of the zone's
// own collision box while it stays there.
class BarrierClamp : public engine::Behaviour {
public:
    void OnCreate() override;
    void OnContactStay(engine::Collider& other) override;

private:
    engine::Handle<engine::BoxCollider> box_;
};

#pragma once

#include <vector>

#include "engine/Behaviour.h"
#include "engine/Handle.h"

namespace engine {
class AnimationController;
}

// A fear trigger: when the player runs in, the listed figures play their "korku" state.
class marevKorku : public engine::Behaviour {
public:
    std::vector<engine::Handle<engine::AnimationController>> animators;

    void OnContactEnter(engine::Collider& other) override;
};

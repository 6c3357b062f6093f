#include "engine/animation/AnimationSystem.h"

#include "engine/Behaviour.h"
#include "engine/Engine.h"
#include "engine/animation/AnimationController.h"

namespace engine {

void AnimationSystem::Add(AnimationController& controller) {
    if (controller.slot_ >= 0) return;
    controller.slot_ = static_cast<std::int64_t>(controllers_.size());
    controllers_.push_back(&controller);
}

void AnimationSystem::Remove(AnimationController& controller) {
    if (controller.slot_ < 0) return;
    // The slot is only emptied: the list keeps its order, and a pass over it stays valid.
    controllers_[static_cast<std::size_t>(controller.slot_)] = nullptr;
    controller.slot_ = -1;
    ++holes_;
    if (!updating_ && holes_ > 64 && holes_ * 2 > controllers_.size()) Compact();
}

void AnimationSystem::Compact() {
    std::size_t kept = 0;
    for (AnimationController* controller : controllers_)
        if (controller) {
            controller->slot_ = static_cast<std::int64_t>(kept);
            controllers_[kept++] = controller;
        }
    controllers_.resize(kept);
    holes_ = 0;
}

void AnimationSystem::AfterFrameTick() {
    const float deltaTime = engine().time().deltaTime();
    updating_ = true;
    const std::size_t count = controllers_.size();
    for (std::size_t i = 0; i < count; ++i)
        if (AnimationController* controller = controllers_[i])
            Guard(engine(), "animation", [&] { controller->Update(deltaTime); });
    updating_ = false;
    if (holes_ > 0) Compact();
}

}  // namespace engine

#include "engine/animation/AnimationSystem.h"

#include "engine/Behaviour.h"
#include "engine/Engine.h"
#include "engine/animation/AnimationController.h"

namespace engine {

void AnimationSystem::AfterFrameTick() {
    const float deltaTime = engine().time().deltaTime();
    // Copied first: animation events run game code, which may switch controllers on or off.
    const auto active = engine().scene().Active<AnimationController>();
    controllers_.assign(active.begin(), active.end());
    for (AnimationController* controller : controllers_)
        if (controller->isActiveAndEnabled()) Guard(engine(), "animation", [&] { controller->Update(deltaTime); });
}

}  // namespace engine

#include "engine/animation/AnimationSystem.h"

#include "engine/Behaviour.h"
#include "engine/Engine.h"
#include "engine/animation/AnimationController.h"

namespace engine {

void AnimationSystem::AfterFrameTick() {
    const float deltaTime = engine().time().deltaTime();
    // Copied first: animation events run game code, which may switch controllers on or off.
    // With room for all the scene's controllers: a menu's controller switched on in play
    // grows nothing.
    const Scene& scene = engine().scene();
    if (controllers_.capacity() < scene.ActiveRoom<AnimationController>())
        controllers_.reserve(scene.ActiveRoom<AnimationController>());
    const auto active = scene.Active<AnimationController>();
    controllers_.assign(active.begin(), active.end());
    for (AnimationController* controller : controllers_)
        if (controller->isActiveAndEnabled()) Guard(engine(), "animation", [&] { controller->Update(deltaTime); });
}

}  // namespace engine

#pragma once

#include "engine/Behaviour.h"
#include "engine/Handle.h"
#include "engine/animation/AnimationController.h"

namespace engine {
template <class T>
class TypeBuilder;
}

// A decoration whose animation controller is switched on `delayTime` seconds after creation.
// The controller is expected to be authored disabled.
class StarsAnim : public engine::Behaviour {
public:
    float delayTime = 0.0f;

    void OnCreate() override;
    // Reached by name as a delayed call.
    void StartAnimator();

    static void Reflect(engine::TypeBuilder<StarsAnim>& type);

private:
    engine::Handle<engine::AnimationController> _animator;
};

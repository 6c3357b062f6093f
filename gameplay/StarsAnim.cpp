/*
 * Finds the controller on its own object at creation and enables it through a delayed call.
 */
#include "gameplay/StarsAnim.h"

#include "engine/SceneObject.h"
#include "engine/TypeRegistry.h"

void StarsAnim::OnCreate() {
    _animator = object().FindComponent<engine::AnimationController>();
    CallLater("StartAnimator", delayTime);
}

void StarsAnim::StartAnimator() {
    if (_animator) _animator->SetEnabled(true);
}

void StarsAnim::Reflect(engine::TypeBuilder<StarsAnim>& type) {
    // This name must equal the string that OnCreate gives to CallLater.
    ENGINE_FIELDS(type, delayTime).Operation("StartAnimator", &StarsAnim::StartAnimator);
}

ENGINE_REFLECT(StarsAnim, "StarsAnim") {
    StarsAnim::Reflect(type);
}

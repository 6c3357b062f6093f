/*
 * Lists a transition's reflected fields; the resolved fromIndex and toIndex are not among them.
 */
#include "engine/animation/AnimationTransition.h"

#include "engine/TypeRegistry.h"

ENGINE_REFLECT(engine::AnimationTransition, "AnimationTransition") {
    ENGINE_FIELDS(type, from, anyState, to, conditions, hasExitTime, exitTime, duration, canTransitionToSelf);
}

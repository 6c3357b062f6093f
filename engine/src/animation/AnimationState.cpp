/*
 * Makes name, clip and speed the reflected fields of a state.
 */
#include "engine/animation/AnimationState.h"

#include "engine/TypeRegistry.h"

ENGINE_REFLECT(engine::AnimationState, "AnimationState") {
    ENGINE_FIELDS(type, name, clip, speed);
}

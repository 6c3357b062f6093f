#include "engine/animation/AnimationState.h"

#include "engine/TypeRegistry.h"

ENGINE_REFLECT(engine::AnimationState, "AnimationState") {
    type.Field("name", &engine::AnimationState::name)
        .Field("clip", &engine::AnimationState::clip)
        .Field("speed", &engine::AnimationState::speed);
}

#include "engine/animation/AnimationTransition.h"

#include "engine/TypeRegistry.h"

ENGINE_REFLECT(engine::AnimationTransition, "AnimationTransition") {
    using T = engine::AnimationTransition;
    type.Field("from", &T::from)
        .Field("anyState", &T::anyState)
        .Field("to", &T::to)
        .Field("conditions", &T::conditions)
        .Field("hasExitTime", &T::hasExitTime)
        .Field("exitTime", &T::exitTime)
        .Field("duration", &T::duration)
        .Field("canTransitionToSelf", &T::canTransitionToSelf);
}

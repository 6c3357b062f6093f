#include "gameplay/AnimationEventTrigger.h"

#include "engine/TypeRegistry.h"

ENGINE_REFLECT(AnimationEventTrigger, "AnimationEventTrigger") {
    type.Field("eventZero", &AnimationEventTrigger::eventZero);
}

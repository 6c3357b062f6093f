/*
 * Registers the type and its one field, adding no behaviour.
 */
#include "gameplay/AnimationEventTrigger.h"

#include "engine/TypeRegistry.h"

ENGINE_REFLECT(AnimationEventTrigger, "AnimationEventTrigger") {
    ENGINE_FIELDS(type, eventZero);
}

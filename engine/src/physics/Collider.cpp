/*
 * Registers Collider's trigger flag, which BoxCollider takes over through Inherit.
 */
#include "engine/physics/Collider.h"

#include "engine/TypeRegistry.h"

namespace engine {

ENGINE_REFLECT(Collider, "Collider") {
    ENGINE_FIELDS(type, isTrigger);
}

}  // namespace engine

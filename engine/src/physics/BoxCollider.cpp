#include "engine/physics/BoxCollider.h"

#include "engine/SceneObject.h"
#include "engine/TypeRegistry.h"

namespace engine {

Bounds BoxCollider::worldBounds() const {
    return localBounds().Transformed(object().LocalToWorld());
}

ENGINE_REFLECT(BoxCollider, "BoxCollider") {
    type.Inherit<Collider>();
    ENGINE_FIELDS(type, center, size);
}

}  // namespace engine

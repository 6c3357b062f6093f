#include "engine/physics/BoxCollider.h"

#include "engine/SceneObject.h"
#include "engine/TypeRegistry.h"

namespace engine {

Bounds BoxCollider::worldBounds() const {
    const SceneObject& owner = object();
    // Bitwise equality on purpose: a NaN centre never matches, so it is carried through again.
    if (!kept_ || owner.worldStamp() != keptStamp_ || center != keptCenter_ || size != keptSize_) {
        world_ = localBounds().Transformed(owner.LocalToWorld());
        keptStamp_ = owner.worldStamp();
        keptCenter_ = center;
        keptSize_ = size;
        kept_ = true;
    }
    return world_;
}

ENGINE_REFLECT(BoxCollider, "BoxCollider") {
    type.Inherit<Collider>();
    ENGINE_FIELDS(type, center, size);
}

}  // namespace engine

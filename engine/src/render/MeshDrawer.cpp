/*
 * Carries the drawer's local bounds into world space with its object's matrix, and lists the
 * reflected fields.
 */
#include "engine/render/MeshDrawer.h"

#include "engine/SceneObject.h"
#include "engine/TypeRegistry.h"

namespace engine {

Bounds MeshDrawer::worldBounds() const {
    return localBounds().Transformed(object().LocalToWorld());
}

ENGINE_REFLECT(MeshDrawer, "MeshDrawer") {
    ENGINE_FIELDS(type, mesh, material, boundsCenter, boundsSize);
}

}  // namespace engine

#include "engine/render/MeshDrawer.h"

#include "engine/SceneObject.h"
#include "engine/TypeRegistry.h"

namespace engine {

Bounds MeshDrawer::worldBounds() const {
    return localBounds().Transformed(object().LocalToWorld());
}

ENGINE_REFLECT(MeshDrawer, "MeshDrawer") {
    type.Field("mesh", &MeshDrawer::mesh)
        .Field("material", &MeshDrawer::material)
        .Field("boundsCenter", &MeshDrawer::boundsCenter)
        .Field("boundsSize", &MeshDrawer::boundsSize);
}

}  // namespace engine

#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <string>

#include "engine/Component.h"
#include "engine/physics/Bounds.h"
#include "engine/render/Material.h"
#include "engine/render/ResolvedResource.h"

namespace engine {

// Draws a mesh, named by resource ("cube", "digit_3"), with a material. The mesh's local
// bounds are authored with it (a unit cube unless given), so gameplay can ask how wide the
// drawn body is without loading geometry.
class MeshDrawer : public Component {
public:
    std::string mesh = "cube";
    std::shared_ptr<Material> material;
    glm::vec3 boundsCenter{0.0f};
    glm::vec3 boundsSize{1.0f};

    Bounds localBounds() const { return Bounds::FromCenterSize(boundsCenter, boundsSize); }
    // The axis-aligned world box around the mesh's bounds under the object's transform.
    Bounds worldBounds() const;

private:
    friend class DrawListBuilder;
    // The renderer's id for `mesh`, and the world box culling last found for it.
    mutable ResolvedResource resolved_;
    mutable KeptWorldBox box_;
};

}  // namespace engine

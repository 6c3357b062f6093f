#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <string>

#include "engine/Component.h"
#include "engine/physics/Bounds.h"
#include "engine/render/Material.h"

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
    // The renderer's id for `mesh`, kept with the name and the registry it was found in, so
    // the name is looked up once and again only when it changes.
    struct ResolvedMesh {
        // Room for the name made with the drawer, so that its first draw (a drawer switched on
        // in the middle of play) copies the name without allocating.
        ResolvedMesh() { name.reserve(64); }
        std::uint64_t registry = 0;  // the registry's serial
        std::string name;
        int id = -1;
        // The world box culling tests, kept while the object's world stamp and the mesh stay.
        std::uint64_t boxStamp = ~std::uint64_t{0};
        int boxMesh = -1;
        glm::vec3 center{0.0f}, extents{0.0f};
    };
    mutable ResolvedMesh resolved_;
};

}  // namespace engine

#pragma once

#include "engine/render/MeshData.h"

namespace engine {

// The meshes every scene can name without a file.
class BasicMeshes {
public:
    // A unit cube around the origin, flat-shaded.
    static MeshData Cube();
    // A 10 by 10 square in the x-z plane facing up, as ground planes are authored.
    static MeshData Plane();
};

}  // namespace engine

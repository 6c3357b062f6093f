#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "engine/DataAsset.h"

namespace engine {

// The walkable surface of a level as triangles over shared vertices. The navigation system
// only holds it; nothing in the engine core finds paths on it.
class NavMeshData : public DataAsset {
public:
    std::vector<glm::vec3> vertices;
    std::vector<int> triangles;  // three vertex indices per triangle
};

}  // namespace engine

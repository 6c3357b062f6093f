#pragma once

#include <glm/glm.hpp>

namespace engine::platform {

// What one drawn copy of a mesh sends to the GPU.
struct MeshInstance {
    glm::mat4 model{1.0f};
    glm::vec4 color{1.0f};
    glm::vec4 emissionAndLit{0.0f, 0.0f, 0.0f, 1.0f};  // w: 1 lit, 0 unlit
};

}  // namespace engine::platform

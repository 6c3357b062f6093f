#pragma once

#include <glm/glm.hpp>

namespace engine {

// One live particle, in world space.
struct Particle {
    glm::vec3 position{0.0f};
    glm::vec3 velocity{0.0f};
    glm::vec4 color{1.0f};
    float size = 1.0f;
    float lifeLeft = 0.0f;  // seconds; it dies when this reaches 0
    float lifetime = 0.0f;
};

}  // namespace engine

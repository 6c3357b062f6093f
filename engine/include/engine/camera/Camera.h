#pragma once

#include <glm/glm.hpp>

#include "engine/Component.h"

namespace engine {

// What the scene is seen through. The first camera to become active is the main one, which
// the camera system moves to the live virtual camera's pose.
class Camera : public Component {
public:
    float fieldOfView = 60.0f;  // vertical, in degrees
    float nearClip = 0.3f;
    float farClip = 1000.0f;
    glm::vec4 clearColor{0.19f, 0.3f, 0.47f, 1.0f};
};

}  // namespace engine

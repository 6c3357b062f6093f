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
    // Width over height of the narrowest screen that still sees `fieldOfView` upright; on a
    // narrower one (a taller phone) the vertical field widens so the view keeps this shape's
    // width, and what stands at the sides stays on the screen. 0: the vertical field always.
    float narrowestAspect = 0.0f;

    // The GL-style projection for a screen of width over height `aspect`.
    glm::mat4 Projection(float aspect) const;
};

}  // namespace engine

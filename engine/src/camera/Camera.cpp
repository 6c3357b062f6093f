/*
 * Builds the camera's perspective matrix and lists its fields for reflection.
 */
#include "engine/camera/Camera.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/Engine.h"
#include "engine/TypeRegistry.h"
#include "engine/camera/CameraSystem.h"

namespace engine {

glm::mat4 Camera::Projection(float aspect) const {
    float vertical = glm::radians(fieldOfView);
    // Widens the vertical angle to keep the horizontal one: 60 degrees, with narrowestAspect 1 and
    // aspect 0.5, becomes about 98.
    if (aspect > 0.0f && aspect < narrowestAspect)
        vertical = 2.0f * std::atan(std::tan(0.5f * vertical) * narrowestAspect / aspect);
    return glm::perspective(vertical, aspect, nearClip, farClip);
}

ENGINE_REFLECT(Camera, "Camera") {
    ENGINE_FIELDS(type, fieldOfView, nearClip, farClip, clearColor, narrowestAspect);
}

}  // namespace engine

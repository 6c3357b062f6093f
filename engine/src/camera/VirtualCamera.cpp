#include "engine/camera/VirtualCamera.h"

#include "engine/Engine.h"
#include "engine/TypeRegistry.h"
#include "engine/camera/CameraSystem.h"

namespace engine {

VirtualCamera::Pose VirtualCamera::ComputePose() const {
    Pose pose;
    pose.position = follow ? follow->position() + followOffset : object().position();
    pose.rotation = object().rotation();
    if (!lookAt) return pose;
    const glm::vec3 toTarget = lookAt->position() + lookAtOffset - pose.position;
    if (glm::dot(toTarget, toTarget) < 1e-12f) return pose;
    const glm::vec3 direction = glm::normalize(toTarget);
    // Looking straight up or down has no horizon; keep the world's z as "up" on screen then.
    const glm::vec3 up = std::abs(direction.y) > 0.9999f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    pose.rotation = glm::quatLookAtLH(direction, up);
    return pose;
}

ENGINE_REFLECT(VirtualCamera, "VirtualCamera") {
    ENGINE_FIELDS(type, follow, followOffset, lookAt, lookAtOffset, priority);
}

}  // namespace engine

#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/SceneObject.h"

namespace engine {

// A pose the main camera can take. With a follow target it stands at the target's position
// plus `followOffset` (in world axes), else where its own object is; with a look-at target it
// turns its forward axis to that target's position plus `lookAtOffset`, else it keeps its own
// object's rotation. A noise component on the same object shakes it.
//
// It competes for the main camera while it is enabled on an active object (see CameraSystem).
class VirtualCamera : public Component {
public:
    Handle<SceneObject> follow;
    glm::vec3 followOffset{0.0f};
    Handle<SceneObject> lookAt;
    glm::vec3 lookAtOffset{0.0f};
    int priority = 10;

    struct Pose {
        glm::vec3 position{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    };
    // The pose without noise.
    Pose ComputePose() const;
};

}  // namespace engine

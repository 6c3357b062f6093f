#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

// Euler angles in degrees, applied as a turn about z, then about x, then about y
// (rotation = Ry * Rx * Rz). Designers author every rotation in this form.
glm::quat EulerToQuat(const glm::vec3& degrees);

// The inverse of EulerToQuat; every angle comes back in [0, 360).
glm::vec3 QuatToEuler(const glm::quat& rotation);

// An angle in degrees brought into [0, 360).
float WrapDegrees(float degrees);

}  // namespace engine

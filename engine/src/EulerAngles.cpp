#include "engine/EulerAngles.h"

#include <cmath>
#include <glm/gtx/euler_angles.hpp>

namespace engine {

glm::quat EulerToQuat(const glm::vec3& degrees) {
    const glm::vec3 r = glm::radians(degrees);
    return glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
           glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}

float WrapDegrees(float degrees) {
    float wrapped = std::fmod(degrees, 360.0f);
    if (wrapped < 0.0f) wrapped += 360.0f;
    // fmod of a value just below 0 can round up to exactly 360.
    if (wrapped >= 360.0f) wrapped -= 360.0f;
    // Tiny negative noise around 0 would otherwise read as 359.99997.
    if (360.0f - wrapped < 1e-4f) wrapped = 0.0f;
    return wrapped;
}

glm::vec3 QuatToEuler(const glm::quat& rotation) {
    float y = 0, x = 0, z = 0;
    glm::extractEulerAngleYXZ(glm::mat4_cast(glm::normalize(rotation)), y, x, z);
    return {WrapDegrees(glm::degrees(x)), WrapDegrees(glm::degrees(y)), WrapDegrees(glm::degrees(z))};
}

}  // namespace engine

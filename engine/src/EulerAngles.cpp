#include "engine/EulerAngles.h"

#include <cmath>

#include "engine/PortableMath.h"

namespace engine {

glm::quat EulerToQuat(const glm::vec3& degrees) {
    const glm::vec3 r = glm::radians(degrees);
    return portable::AngleAxis(r.y, glm::vec3(0, 1, 0)) * portable::AngleAxis(r.x, glm::vec3(1, 0, 0)) *
           portable::AngleAxis(r.z, glm::vec3(0, 0, 1));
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
    // The angles of Ry·Rx·Rz read off the rotation matrix (as glm's extractEulerAngleYXZ does,
    // with the portable arc tangent).
    const glm::mat4 m = glm::mat4_cast(glm::normalize(rotation));
    const float y = portable::Atan2(m[2][0], m[2][2]);
    const float cosX = std::sqrt(m[0][1] * m[0][1] + m[1][1] * m[1][1]);
    const float x = portable::Atan2(-m[2][1], cosX);
    const float sinY = portable::Sin(y);
    const float cosY = portable::Cos(y);
    const float z = portable::Atan2(sinY * m[1][2] - cosY * m[1][0], cosY * m[0][0] - sinY * m[0][2]);
    return {WrapDegrees(glm::degrees(x)), WrapDegrees(glm::degrees(y)), WrapDegrees(glm::degrees(z))};
}

}  // namespace engine

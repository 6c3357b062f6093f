/*
 * Gives a random sign and wraps angles component by component.
 */
#include "services/MathUtility.h"

#include "engine/Engine.h"

namespace Ostrale::Scripts::Utilities {

int MathUtility::NegativeOrPositive() {
    return engine::Engine::Current().random().Range(0, 2) == 0 ? 1 : -1;
}

glm::vec3 MathUtility::CalculateEulerAngel(glm::vec3 vector3) {
    // 350 becomes -10, while 800 becomes only 440.
    for (int i = 0; i < 3; ++i)
        if (vector3[i] > 180.0f) vector3[i] -= 360.0f;
    return vector3;
}

}  // namespace Ostrale::Scripts::Utilities

#pragma once

#include <glm/glm.hpp>

namespace Ostrale::Scripts::Utilities {

class MathUtility {
public:
    MathUtility() = delete;

    // 1 or -1, each with probability one half, on the engine's random generator.
    static int NegativeOrPositive();
    // Angles read back in [0, 360) brought into (-180, 180]: each component above 180 loses
    // 360 once; anything else (180 itself, negatives, NaN) comes back as it was.
    static glm::vec3 CalculateEulerAngel(glm::vec3 vector3);

    template <class T>
    static T BoolReturn(bool condition, T first, T second) {
        return condition ? first : second;
    }
};

}  // namespace Ostrale::Scripts::Utilities

#pragma once

#include <glm/glm.hpp>
#include <string>

#include "engine/FieldTraits.h"

namespace engine {

// One keyframe of a curve: a vector (local position, local Euler rotation in degrees, local
// scale) or an active flag, whichever the file gave. The clip checks that it fits its curve.
struct AnimationKey {
    float time = 0.0f;
    glm::vec3 vector{0.0f};
    bool flag = false;
    bool isFlag = false;
};

// {"time": 0.5, "value": [0, 1, 0]} or {"time": 0.5, "value": true}
template <>
struct FieldTraits<AnimationKey> {
    static std::string TypeName() { return "keyframe"; }
    static void Read(AnimationKey& out, const DataValue& v, ReadContext& c);
    static DataValue Write(const AnimationKey& in, const WriteContext& c);
};

}  // namespace engine

#pragma once

#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/animation/AnimationKey.h"

namespace engine {

enum class AnimatedProperty { Position, Rotation, Scale, Active };

// The keyframes of one transform property of the controller's object or of a descendant.
struct AnimationCurve {
    // Names joined by '/' from the controller's object; empty for that object itself.
    std::string path;
    AnimatedProperty property = AnimatedProperty::Position;
    // At least one, in strictly increasing time (checked at load).
    std::vector<AnimationKey> keys;

    // Linear between keys and held before the first and after the last. A rotation
    // interpolates its Euler angles, so keys of 0 and 720 degrees turn twice.
    glm::vec3 SampleVector(float time) const;
    // The active flag steps: the value of the last key at or before `time`.
    bool SampleFlag(float time) const;
};

}  // namespace engine

#pragma once

#include <string>

namespace engine {

// IsTrue tests a bool or a raised trigger, IsFalse a bool; the others compare an integer.
enum class AnimationConditionMode { IsTrue, IsFalse, Equals, NotEqual, Greater, Less };

struct AnimationCondition {
    std::string parameter;
    AnimationConditionMode mode = AnimationConditionMode::IsTrue;
    int value = 0;
    // Index into the state machine's parameters, resolved at load.
    int parameterIndex = -1;

    bool Holds(int parameterValue) const;
};

}  // namespace engine

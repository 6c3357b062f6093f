/*
 * Decides whether one integer parameter value meets a transition's condition, and registers the
 * names under which the condition's modes and fields appear in data.
 */
#include "engine/animation/AnimationCondition.h"

#include "engine/EnumNames.h"
#include "engine/TypeRegistry.h"

ENGINE_ENUM_NAMES(engine::AnimationConditionMode, "IsTrue", "IsFalse", "Equals", "NotEqual", "Greater",
                  "Less");

ENGINE_REFLECT(engine::AnimationCondition, "AnimationCondition") {
    ENGINE_FIELDS(type, parameter, mode, value);
}

namespace engine {

// IsTrue and IsFalse ignore `value`. The other modes compare with the parameter on the left, so
// Greater with value 3 holds from 4 upwards.
bool AnimationCondition::Holds(int parameterValue) const {
    switch (mode) {
        case AnimationConditionMode::IsTrue:
            return parameterValue != 0;
        case AnimationConditionMode::IsFalse:
            return parameterValue == 0;
        case AnimationConditionMode::Equals:
            return parameterValue == value;
        case AnimationConditionMode::NotEqual:
            return parameterValue != value;
        case AnimationConditionMode::Greater:
            return parameterValue > value;
        case AnimationConditionMode::Less:
            return parameterValue < value;
    }
    return false;
}

}  // namespace engine

#pragma once

#include <string>

#include "engine/FieldTraits.h"

namespace engine {

enum class AnimationParameterKind { Bool, Integer, Trigger };

// "bool", "integer" or "trigger", for messages.
const char* AnimationParameterKindName(AnimationParameterKind kind);

// A named value that transitions test. A trigger is a flag that stays raised until a
// transition that tests it is taken.
struct AnimationParameter {
    std::string name;
    AnimationParameterKind kind = AnimationParameterKind::Bool;
    // Bools and triggers hold 0 or 1; a trigger always starts lowered.
    int defaultValue = 0;
};

// {"name": "isStart", "kind": "Bool", "default": false}, {"name": "lane", "kind": "Integer",
// "default": 2}, {"name": "isPunch", "kind": "Trigger"}
template <>
struct FieldTraits<AnimationParameter> {
    static std::string TypeName() { return "animation parameter"; }
    static void Read(AnimationParameter& out, const DataValue& v, ReadContext& c);
    static DataValue Write(const AnimationParameter& in, const WriteContext& c);
};

}  // namespace engine

#pragma once

#include <string>

#include "engine/FieldTraits.h"
#include "engine/TypeInfo.h"

namespace engine {

// At `time` seconds into its clip, calls the public operation `operation` on the behaviours
// of the controller's object, with the argument if one is given.
struct AnimationEvent {
    float time = 0.0f;
    std::string operation;
    Argument argument;
};

// {"time": 0.4, "operation": "AttackTheEnemies"}, optionally with "argument": true, 3, 0.5
// or "text". A whole number reaches an operation that takes a float as that float.
template <>
struct FieldTraits<AnimationEvent> {
    static std::string TypeName() { return "animation event"; }
    static void Read(AnimationEvent& out, const DataValue& v, ReadContext& c);
    static DataValue Write(const AnimationEvent& in, const WriteContext& c);
};

}  // namespace engine

/*
 * Reads and writes a state machine parameter and names its kinds for error messages. The kind
 * decides how "default" is treated, so it is read first.
 */
#include "engine/animation/AnimationParameter.h"

#include "DataEntry.h"
#include "engine/EnumNames.h"

ENGINE_ENUM_NAMES(engine::AnimationParameterKind, "Bool", "Integer", "Trigger");

namespace engine {

void FieldTraits<AnimationParameter>::Read(AnimationParameter& out, const DataValue& v, ReadContext& c) {
    DataEntry entry(v, c, "animation parameter", {"name", "kind", "default"});
    AnimationParameter parameter;
    entry.Require("name", parameter.name);
    entry.Require("kind", parameter.kind);
    switch (parameter.kind) {
        case AnimationParameterKind::Bool: {
            bool value = false;
            entry.Read("default", value);
            // Bool and Integer share one integer field: true is stored as 1 and false as 0, and
            // Write turns any nonzero value back into true.
            parameter.defaultValue = value ? 1 : 0;
            break;
        }
        case AnimationParameterKind::Integer:
            // Read does nothing when the key is absent, so the parameter keeps the default it was
            // constructed with.
            entry.Read("default", parameter.defaultValue);
            break;
        case AnimationParameterKind::Trigger:
            if (entry.Find("default"))
                entry.Fail("default", "a trigger always starts lowered and takes no default");
            break;
        // Catches a kind value outside the three enumerators.
        default:
            entry.Fail("kind", "the kind is Bool, Integer or Trigger");
    }
    out = std::move(parameter);
}

DataValue FieldTraits<AnimationParameter>::Write(const AnimationParameter& in, const WriteContext& c) {
    DataValue out = DataValue::Object();
    out.Set("name", in.name);
    out.Set("kind", FieldTraits<AnimationParameterKind>::Write(in.kind, c));
    if (in.kind == AnimationParameterKind::Bool) out.Set("default", in.defaultValue != 0);
    if (in.kind == AnimationParameterKind::Integer) out.Set("default", in.defaultValue);
    return out;
}

// Lowercase names for use inside a sentence, as in ResolveCondition's message; the data itself
// uses the capitalized enum names.
const char* AnimationParameterKindName(AnimationParameterKind kind) {
    switch (kind) {
        case AnimationParameterKind::Bool:
            return "bool";
        case AnimationParameterKind::Integer:
            return "integer";
        case AnimationParameterKind::Trigger:
            return "trigger";
    }
    return "?";
}

}  // namespace engine

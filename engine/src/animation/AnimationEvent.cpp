#include "engine/animation/AnimationEvent.h"

#include "JsonEntry.h"
#include "engine/TypeRegistry.h"

namespace engine {

void FieldTraits<AnimationEvent>::Read(AnimationEvent& out, const nlohmann::json& v, ReadContext& c) {
    JsonEntry entry(v, c, "animation event", {"time", "operation", "argument"});
    AnimationEvent event;
    entry.Require("time", event.time);
    entry.Require("operation", event.operation);
    if (event.operation.empty()) entry.Fail("operation", "an animation event names the operation it calls");
    // Which behaviour receives it is known only on a live object, but a name that no type has
    // at all can never be called.
    if (!TypeRegistry::Global().AnyTypeHasOperation(event.operation))
        entry.Fail("operation", "no behaviour has an operation named '" + event.operation + "'");
    if (const nlohmann::json* argument = entry.Find("argument")) {
        if (argument->is_boolean())
            event.argument = argument->get<bool>();
        else if (argument->is_number_integer() || argument->is_number_unsigned()) {
            int value = 0;
            entry.Read("argument", value);
            event.argument = value;
        } else if (argument->is_number_float()) {
            float value = 0.0f;
            entry.Read("argument", value);
            event.argument = value;
        } else if (argument->is_string())
            event.argument = argument->get<std::string>();
        else if (!argument->is_null())
            entry.Fail("argument",
                       "an argument is true or false, a number or a string, not " + JsonKindName(*argument));
    }
    out = std::move(event);
}

nlohmann::json FieldTraits<AnimationEvent>::Write(const AnimationEvent& in, const WriteContext&) {
    nlohmann::json out = {{"time", in.time}, {"operation", in.operation}};
    std::visit(
        [&](const auto& value) {
            if constexpr (!std::is_same_v<std::decay_t<decltype(value)>, std::monostate>)
                out["argument"] = value;
        },
        in.argument);
    return out;
}

}  // namespace engine

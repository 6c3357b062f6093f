/*
 * Reads and writes one animation event: a time, the name of an operation and an optional argument.
 * The argument's type is not declared in the data but follows from the kind of value found there.
 */
#include "engine/animation/AnimationEvent.h"

#include "DataEntry.h"
#include "engine/TypeRegistry.h"

namespace engine {

void FieldTraits<AnimationEvent>::Read(AnimationEvent& out, const DataValue& v, ReadContext& c) {
    DataEntry entry(v, c, "animation event", {"time", "operation", "argument"});
    AnimationEvent event;
    entry.Require("time", event.time);
    entry.Require("operation", event.operation);
    // Require only proves that the key is present, so an empty string has to be rejected
    // separately.
    if (event.operation.empty()) entry.Fail("operation", "an animation event names the operation it calls");
    // Which behaviour receives it is known only on a live object, but a name that no type has
    // at all can never be called.
    if (!TypeRegistry::Global().AnyTypeHasOperation(event.operation))
        entry.Fail("operation", "no behaviour has an operation named '" + event.operation + "'");
    if (const DataValue* argument = entry.Find("argument")) {
        if (argument->IsBool())
            event.argument = argument->AsBool();
        else if (argument->IsWhole()) {
            int value = 0;
            // Reading again through the entry puts "argument" on the field path, so a failed
            // conversion to int names the right member.
            entry.Read("argument", value);
            event.argument = value;
        } else if (argument->IsFloat()) {
            float value = 0.0f;
            entry.Read("argument", value);
            event.argument = value;
        } else if (argument->IsString())
            event.argument = argument->AsString();
        else if (!argument->IsNull())
            entry.Fail("argument", std::string("an argument is true or false, a number or a string, not ") +
                                       argument->KindName());
    }
    // Assigned last, so a failed read leaves the caller's event as it was.
    out = std::move(event);
}

DataValue FieldTraits<AnimationEvent>::Write(const AnimationEvent& in, const WriteContext&) {
    DataValue out = DataValue::Object();
    out.Set("time", in.time);
    out.Set("operation", in.operation);
    std::visit(
        [&](const auto& value) {
            // An event without an argument holds monostate. The key is then left out, and reading
            // that back gives no argument again.
            if constexpr (!std::is_same_v<std::decay_t<decltype(value)>, std::monostate>)
                out.Set("argument", value);
        },
        in.argument);
    return out;
}

}  // namespace engine

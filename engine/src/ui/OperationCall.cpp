/*
 * Runs an operation by name on each component of the target object whose type has it. Invoke takes
 * handles to the components, looks the operation up in each one's type info, and passes the stored
 * argument of the kind that operation declares. A missing target, or an operation found on no
 * component, throws std::invalid_argument.
 */
#include "engine/ui/OperationCall.h"

#include <array>

#include <stdexcept>
#include <vector>

#include "engine/TypeRegistry.h"

namespace engine {

Argument OperationCall::ArgumentFor(ArgumentKind kind, const bool* boolOverride) const {
    switch (kind) {
        case ArgumentKind::None:
            return {};
        case ArgumentKind::Bool:
            // Only an operation taking a bool sees the override, which is how a Toggle passes its
            // new state; other kinds still get their stored argument.
            return boolOverride ? *boolOverride : boolArgument;
        case ArgumentKind::Int:
            return intArgument;
        case ArgumentKind::Float:
            return floatArgument;
        case ArgumentKind::String:
            return stringArgument;
    }
    return {};
}

void OperationCall::Invoke(const bool* boolOverride) const {
    SceneObject* object = target.Get();
    if (!object) throw std::invalid_argument("the call of '" + operation + "' has no target object");
    // Handles first: an operation may add or destroy components of its object. They are kept
    // on the stack, as animation events and buttons call this often; an object with more
    // components than that is not a case to optimise.
    constexpr std::size_t kOnStack = 16;
    std::array<Handle<Component>, kOnStack> onStack;
    std::vector<Handle<Component>> overflow;
    const std::size_t count = object->components().size();
    // With 16 components the array holds them all and nothing is allocated; with 17 all the
    // handles go to the vector.
    if (count > kOnStack) overflow.resize(count);
    Handle<Component>* components = count > kOnStack ? overflow.data() : onStack.data();
    for (std::size_t i = 0; i < count; ++i) components[i] = object->components()[i].get();
    bool found = false;
    for (std::size_t i = 0; i < count; ++i) {
        // Resolved at its turn, since an earlier call in this loop may have destroyed the
        // component; a null one is skipped.
        Component* component = components[i].Get();
        const TypeInfo* type = component ? component->typeInfo() : nullptr;
        const OperationInfo* op = type ? type->FindOperation(operation) : nullptr;
        if (!op) continue;
        found = true;
        CallOperation(*component, operation, ArgumentFor(op->argument, boolOverride));
    }
    if (!found)
        throw std::invalid_argument("no component of '" + object->name() + "' has the operation '" +
                                    operation + "'");
}

ENGINE_REFLECT(OperationCall, "OperationCall") {
    ENGINE_FIELDS(type, target, operation)
        .Field("bool", &OperationCall::boolArgument)
        .Field("int", &OperationCall::intArgument)
        .Field("float", &OperationCall::floatArgument)
        .Field("string", &OperationCall::stringArgument);
}

}  // namespace engine

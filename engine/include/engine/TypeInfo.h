#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <variant>
#include <vector>

#include "engine/DataValue.h"

namespace engine {

class Reflected;
class ReadContext;
class ReferenceContext;
class WriteContext;

// The argument of an operation called by name: none, or one bool, int, float or string.
using Argument = std::variant<std::monostate, bool, int, float, std::string>;
enum class ArgumentKind { None, Bool, Int, Float, String };
const char* ArgumentKindName(ArgumentKind kind);

// An editor field: the data files set it by name, the runner's dump shows it.
// `instance` points at the Reflected base for components and assets, at the record itself
// for records.
struct FieldInfo {
    std::string name;
    // A function, not a string: a record's name is known only once every type is registered.
    std::string (*typeName)() = nullptr;
    std::function<void(void* instance, const DataValue& value, ReadContext& context)> read;
    std::function<DataValue(const void* instance, const WriteContext& context)> write;
    // Set for fields whose values may hold object references (see ReferenceContext).
    std::function<void(DataValue& value, ReferenceContext& context)> compileReferences;
    // A reference the game cannot do without once the object is in play. A template may leave
    // it to the template that nests it; --validate checks it on every scene and on every
    // template that is copied whole (a level, a pool's copy).
    bool required = false;
};

// A public operation reached by name from delayed calls, animation events and UI buttons.
struct OperationInfo {
    std::string name;
    ArgumentKind argument = ArgumentKind::None;
    std::function<void(void* instance, const Argument& argument)> call;
};

struct TypeInfo {
    enum class Kind { Component, Asset, Record };

    std::string name;
    Kind kind = Kind::Component;
    std::type_index type = typeid(void);
    std::function<std::unique_ptr<Reflected>()> create;  // components and assets
    std::vector<FieldInfo> fields;                        // the base's first
    std::vector<OperationInfo> operations;
    std::type_index base = typeid(void);                  // a registered base to inherit from
    std::uint8_t tickHooks = 0xFF;                        // behaviours: the ticks the type overrides

    const FieldInfo* FindField(std::string_view fieldName) const;
    const OperationInfo* FindOperation(std::string_view operationName) const;
};

}  // namespace engine

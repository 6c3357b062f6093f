#pragma once

#include <cassert>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>

#include "engine/Behaviour.h"
#include "engine/Component.h"
#include "engine/DataAsset.h"
#include "engine/FieldTraits.h"
#include "engine/TypeInfo.h"

namespace engine {

// Every type that data files can name. Filled by ENGINE_REFLECT blocks during static
// initialisation; the first call to Global() resolves inheritance and seals it, so from then
// on it is read-only and lookups are plain const reads. Registering after that is a
// programmer's mistake (a type that data files could not have named consistently).
class TypeRegistry {
public:
    static const TypeRegistry& Global();
    // Only for TypeRegistrar, before the registry is sealed.
    static void Register(std::unique_ptr<TypeInfo> type);

    const TypeInfo* Find(std::string_view name) const;
    const TypeInfo* Find(std::type_index type) const;
    const TypeInfo* Of(const Reflected& instance) const;
    bool AnyTypeHasOperation(std::string_view operation) const;

private:
    static TypeRegistry& Filling();
    void Resolve();  // merges inherited fields and operations once every type is in

    std::map<std::string, std::unique_ptr<TypeInfo>, std::less<>> byName_;
    std::unordered_map<std::type_index, TypeInfo*> byType_;
    bool sealed_ = false;
};

// Calls an operation by name on one component; false when its type has no such operation.
// Raises std::invalid_argument when the argument does not fit the operation.
bool CallOperation(Component& component, std::string_view operation, const Argument& argument);
// Reads an argument from text for an operation that takes `kind` (script lines, data files).
Argument ParseArgument(ArgumentKind kind, std::string_view text);

namespace detail {
template <class T>
void* SelfFromInstance(void* instance) {
    if constexpr (std::is_base_of_v<Reflected, T>) return static_cast<T*>(static_cast<Reflected*>(instance));
    else return instance;
}
template <class Arg>
constexpr ArgumentKind KindOf() {
    using A = std::remove_cvref_t<Arg>;
    if constexpr (std::is_same_v<A, bool>) return ArgumentKind::Bool;
    else if constexpr (std::is_same_v<A, int>) return ArgumentKind::Int;
    else if constexpr (std::is_same_v<A, float>) return ArgumentKind::Float;
    else if constexpr (std::is_same_v<A, std::string>) return ArgumentKind::String;
    else static_assert(sizeof(A) == 0, "operations take no argument or one bool, int, float or string");
}
}  // namespace detail

template <class T>
class TypeBuilder {
public:
    using Type = T;

    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    template <class Base>
    TypeBuilder& Inherit() {
        static_assert(std::is_base_of_v<Base, T>);
        info_.base = typeid(Base);
        return *this;
    }

    template <class V, class Owner>
    TypeBuilder& Field(std::string name, V Owner::*member) {
        static_assert(std::is_base_of_v<Owner, T> || std::is_same_v<Owner, T>);
        FieldInfo field;
        field.name = std::move(name);
        field.typeName = &FieldTraits<V>::TypeName;
        field.read = [member](void* instance, const DataValue& value, ReadContext& context) {
            T* self = static_cast<T*>(detail::SelfFromInstance<T>(instance));
            FieldTraits<V>::Read(self->*member, value, context);
        };
        field.write = [member](const void* instance, const WriteContext& context) {
            const T* self = static_cast<const T*>(detail::SelfFromInstance<T>(const_cast<void*>(instance)));
            return FieldTraits<V>::Write(self->*member, context);
        };
        if constexpr (HoldsReferences<V>) field.compileReferences = &FieldTraits<V>::CompileReferences;
        info_.fields.push_back(std::move(field));
        return *this;
    }

    // Marks declared fields as required (see FieldInfo::required).
    template <class... Names>
    TypeBuilder& Require(const Names&... names) {
        (MarkRequired(names), ...);
        return *this;
    }

    // Refuses a number in a data file that the field's code cannot work with, naming the field
    // and the rule: "must be <rule>, not <value>". `fits` is a plain function of the number as
    // written; a value set by code is not checked (the game may stop the player with a speed
    // of 0 that a file may not ask for).
    TypeBuilder& Check(std::string_view name, bool (*fits)(double), std::string rule) {
        FieldInfo& field = Declared(name);
        field.read = [read = std::move(field.read), fits, rule = std::move(rule)](
                         void* instance, const DataValue& value, ReadContext& context) {
            read(instance, value, context);
            if (value.IsNumber() && !fits(value.AsDouble())) context.Fail("must be " + rule + ", not " + Shown(value.AsDouble()));
        };
        return *this;
    }

    template <class Owner>
    TypeBuilder& Operation(std::string name, void (Owner::*operation)()) {
        OperationInfo op{std::move(name), ArgumentKind::None, {}};
        op.call = [operation](void* instance, const Argument&) {
            (static_cast<T*>(detail::SelfFromInstance<T>(instance))->*operation)();
        };
        info_.operations.push_back(std::move(op));
        return *this;
    }

    template <class Owner, class Arg>
    TypeBuilder& Operation(std::string name, void (Owner::*operation)(Arg)) {
        using A = std::remove_cvref_t<Arg>;
        OperationInfo op{std::move(name), detail::KindOf<Arg>(), {}};
        op.call = [operation](void* instance, const Argument& argument) {
            const A* value = std::get_if<A>(&argument);
            if (!value) throw std::invalid_argument("the operation needs one argument of type " +
                                                    std::string(ArgumentKindName(detail::KindOf<Arg>())));
            (static_cast<T*>(detail::SelfFromInstance<T>(instance))->*operation)(*value);
        };
        info_.operations.push_back(std::move(op));
        return *this;
    }

private:
    void MarkRequired(std::string_view name) { Declared(name).required = true; }

    FieldInfo& Declared(std::string_view name) {
        for (FieldInfo& field : info_.fields)
            if (field.name == name) return field;
        assert(false && "Require and Check name a field declared before them");
        return info_.fields.front();
    }

    static std::string Shown(double value) {
        char text[32];
        std::snprintf(text, sizeof text, "%g", value);
        return text;
    }

    TypeInfo& info_;
};

template <class Builder>
using BuiltType = typename std::remove_cvref_t<Builder>::Type;

template <class T>
struct TypeRegistrar {
    TypeRegistrar(const char* name, void (*reflect)(TypeBuilder<T>&)) {
        auto info = std::make_unique<TypeInfo>();
        info->name = name;
        info->type = typeid(T);
        if constexpr (std::is_base_of_v<Component, T>) {
            info->kind = TypeInfo::Kind::Component;
            if constexpr (std::is_base_of_v<Behaviour, T>) info->tickHooks = Behaviour::TickHooksOf<T>();
        } else if constexpr (std::is_base_of_v<DataAsset, T>) {
            info->kind = TypeInfo::Kind::Asset;
        } else {
            info->kind = TypeInfo::Kind::Record;
        }
        if constexpr (std::is_base_of_v<Reflected, T> && std::is_default_constructible_v<T> &&
                      !std::is_abstract_v<T>) {
            info->create = [] { return std::unique_ptr<Reflected>(new T()); };
        }
        TypeBuilder<T> builder(*info);
        reflect(builder);
        TypeRegistry::Register(std::move(info));
    }
};

}  // namespace engine

#define ENGINE_REFLECT_CONCAT_(a, b) a##b
#define ENGINE_REFLECT_CONCAT(a, b) ENGINE_REFLECT_CONCAT_(a, b)
// Registers a type under the name data files use for it:
//   ENGINE_REFLECT(LevelBrain, "LevelBrain") { ENGINE_FIELDS(type, currentLevel, tapToHit); }
#define ENGINE_REFLECT(Type, Name)                                                              \
    static void ENGINE_REFLECT_CONCAT(reflect_, __LINE__)(::engine::TypeBuilder<Type>&);         \
    static const ::engine::TypeRegistrar<Type> ENGINE_REFLECT_CONCAT(registrar_, __LINE__){      \
        Name, &ENGINE_REFLECT_CONCAT(reflect_, __LINE__)};                                      \
    static void ENGINE_REFLECT_CONCAT(reflect_, __LINE__)([[maybe_unused]] ::engine::TypeBuilder<Type> & type)

// Declares fields named exactly as their members, each member named once:
//   ENGINE_FIELDS(type, tapToHit, levels).Operation("StartLevel", &LevelBrain::StartLevel);
// expands to type.Field("tapToHit", &LevelBrain::tapToHit).Field("levels", ...), so every field
// keeps its traits' reading and error messages. `builder` is any expression giving the
// TypeBuilder; it is evaluated once. A field whose data name differs from its member (a
// private `on_` read as "on") is declared with Field itself.
#define ENGINE_FIELDS(builder, ...) \
    (builder) __VA_OPT__(ENGINE_FIELDS_EXPAND_(ENGINE_FIELDS_EACH_(builder, __VA_ARGS__)))
#define ENGINE_FIELDS_EACH_(builder, member, ...)                                      \
    .Field(#member, &::engine::BuiltType<decltype(builder)>::member)                   \
        __VA_OPT__(ENGINE_FIELDS_AGAIN_ ENGINE_FIELDS_PARENS_(builder, __VA_ARGS__))
#define ENGINE_FIELDS_AGAIN_() ENGINE_FIELDS_EACH_
#define ENGINE_FIELDS_PARENS_ ()
// Rescans the expansion 4^3 = 64 times, one member per rescan: up to 64 members per use.
#define ENGINE_FIELDS_EXPAND_(...) \
    ENGINE_FIELDS_X3_(ENGINE_FIELDS_X3_(ENGINE_FIELDS_X3_(ENGINE_FIELDS_X3_(__VA_ARGS__))))
#define ENGINE_FIELDS_X3_(...) \
    ENGINE_FIELDS_X2_(ENGINE_FIELDS_X2_(ENGINE_FIELDS_X2_(ENGINE_FIELDS_X2_(__VA_ARGS__))))
#define ENGINE_FIELDS_X2_(...) \
    ENGINE_FIELDS_X1_(ENGINE_FIELDS_X1_(ENGINE_FIELDS_X1_(ENGINE_FIELDS_X1_(__VA_ARGS__))))
#define ENGINE_FIELDS_X1_(...) __VA_ARGS__

/*
 * Keeps the table of reflected types and uses it to move data values into and out of C++ objects.
 * Types are added to one shared registry; the first call to Global() merges inherited fields and
 * operations into each type and seals the table, so registration has to be over before the first
 * lookup. Records are then read and written by walking a type's fields and calling the functions
 * stored with them. Readers report trouble through the context, which carries the path of the
 * field being read, and leave by exception.
 */
#include "engine/TypeRegistry.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <map>
#include <stdexcept>

#include "engine/DataError.h"

namespace engine {

const char* ArgumentKindName(ArgumentKind kind) {
    switch (kind) {
        case ArgumentKind::None: return "none";
        case ArgumentKind::Bool: return "bool";
        case ArgumentKind::Int: return "int";
        case ArgumentKind::Float: return "float";
        case ArgumentKind::String: return "string";
    }
    return "?";
}

// A linear search that returns a pointer into the vector. Resolve() replaces that vector, so
// pointers are only worth keeping once the registry is sealed; from then on inherited fields are
// found here too.
const FieldInfo* TypeInfo::FindField(std::string_view fieldName) const {
    for (const FieldInfo& field : fields)
        if (field.name == fieldName) return &field;
    return nullptr;
}

const OperationInfo* TypeInfo::FindOperation(std::string_view operationName) const {
    for (const OperationInfo& op : operations)
        if (op.name == operationName) return &op;
    return nullptr;
}

// A function-local static is built on first use, so a registrar in any file can run first,
// whatever the order of static initialisation.
TypeRegistry& TypeRegistry::Filling() {
    static TypeRegistry registry;
    return registry;
}

const TypeRegistry& TypeRegistry::Global() {
    // A function-local static: sealed exactly once, on the first lookup, when every
    // registrar of the program has run.
    static const TypeRegistry& sealed = [] () -> const TypeRegistry& {
        TypeRegistry& registry = Filling();
        // Resolve() must not call Global(): that would re-enter the initialisation of `sealed`,
        // which is undefined behaviour.
        registry.Resolve();
        registry.sealed_ = true;
        return registry;
    }();
    return sealed;
}

void TypeRegistry::Register(std::unique_ptr<TypeInfo> type) {
    TypeRegistry& registry = Filling();
    if (registry.sealed_) {
        // A type registered after the first lookup would be half-known (no inherited fields).
        std::fprintf(stderr, "type '%s' registered after the type registry was sealed\n", type->name.c_str());
        std::abort();
    }
    // The raw pointer is taken before the move because byName_ becomes the owner, while byType_
    // only points at the same object.
    TypeInfo* info = type.get();
    registry.byType_[info->type] = info;
    registry.byName_[info->name] = std::move(type);
}

void TypeRegistry::Resolve() {
    // Inheritance is resolved once all types are in, since registration order across files
    // is unspecified. Bases come first in the field order, as designers see them.
    std::map<TypeInfo*, bool> done;
    std::function<void(TypeInfo&)> resolve = [&](TypeInfo& info) {
        // Marked before the work starts, so a base shared by several types is merged once,
        // whichever type reaches it first.
        if (done[&info]) return;
        done[&info] = true;
        if (info.base == typeid(void)) return;
        auto it = byType_.find(info.base);
        // A base that was never registered adds nothing; the type keeps just its own fields and
        // operations.
        if (it == byType_.end()) return;
        TypeInfo& base = *it->second;
        // The base has to be complete before it is copied, as its list then already holds what it
        // inherited from further up.
        resolve(base);
        std::vector<FieldInfo> fields = base.fields;
        // On a name clash the base's field stays: base {a, b} with own {b, c} gives a, b, c, where
        // b is the base's entry.
        for (auto& f : info.fields)
            if (!base.FindField(f.name)) fields.push_back(f);
        info.fields = std::move(fields);
        // Operations go the other way round: the type's own come first and win, and only names it
        // lacks are taken from the base.
        for (const auto& op : base.operations)
            if (!info.FindOperation(op.name)) info.operations.push_back(op);
        // `base` stays: the component index lists a component under its registered bases too.
    };
    for (auto& [name, info] : byName_) resolve(*info);
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second.get();
}

const TypeInfo* TypeRegistry::Find(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::Of(const Reflected& instance) const { return Find(typeid(instance)); }

// Tells whether the name is known to at least one type, not whether a given component has it;
// CallOperation answers that for a single component.
bool TypeRegistry::AnyTypeHasOperation(std::string_view operation) const {
    for (const auto& [name, info] : byName_)
        if (info->FindOperation(operation)) return true;
    return false;
}

// False means that the component has no type information or its type has no such operation, and
// nothing was called. Exceptions from the operation itself pass through to the caller.
bool CallOperation(Component& component, std::string_view operation, const Argument& argument) {
    const TypeInfo* type = component.typeInfo();
    const OperationInfo* op = type ? type->FindOperation(operation) : nullptr;
    if (!op) return false;
    op->call(static_cast<Reflected*>(&component), argument);
    return true;
}

// Turns text into the argument an operation expects. It has no ReadContext, so bad text raises
// std::invalid_argument without a file or field, and a caller that knows the place has to add it.
Argument ParseArgument(ArgumentKind kind, std::string_view text) {
    auto bad = [&](const char* what) {
        return std::invalid_argument("'" + std::string(text) + "' is not " + what);
    };
    switch (kind) {
        case ArgumentKind::None:
            if (!text.empty()) throw std::invalid_argument("the operation takes no argument");
            return {};
        case ArgumentKind::Bool:
            if (text == "true") return true;
            if (text == "false") return false;
            throw bad("true or false");
        case ArgumentKind::Int: {
            int value = 0;
            auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
            // Parsing stops at the first character that doesn't fit, so the end is compared too:
            // "12a" yields 12 but leaves "a" and is refused. Overflow arrives as an error code.
            if (error != std::errc() || end != text.data() + text.size()) throw bad("a whole number");
            return value;
        }
        case ArgumentKind::Float: {
            float value = 0;
            auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
            // from_chars accepts "inf" and "nan" as floats, hence the extra test for a finite
            // value.
            if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
                throw bad("a number");
            return value;
        }
        case ArgumentKind::String:
            return std::string(text);
    }
    return {};
}

// ---- field reading helpers ------------------------------------------------------------

void ReadContext::Fail(const std::string& problem) const { throw DataError(file, objectName, field, problem); }

// Null is the one reference this version can resolve. Fail() throws, so no return is needed after
// it.
SceneObject* ReadContext::ResolveObject(const DataValue& reference) const {
    if (reference.IsNull()) return nullptr;
    Fail("object references cannot be resolved here");
}

// Writes the object as its names from the root down, joined by slashes, such as "Root/Arm/Hand";
// no object becomes a null value.
DataValue WriteContext::ReferTo(const SceneObject* object) const {
    if (!object) return nullptr;
    return object->Path();
}

void FieldTraits<int>::Read(int& out, const DataValue& v, ReadContext& c) {
    // Checked first: the parser keeps large positive numbers unsigned, and they are whole
    // numbers too, so 2^64-1 would otherwise read as -1.
    if (v.IsUnsigned() && v.AsUnsigned() > static_cast<unsigned>(std::numeric_limits<int>::max()))
        c.Fail("the number " + std::to_string(v.AsUnsigned()) + " does not fit a 32-bit integer");
    if (v.IsWhole()) {
        const auto wide = v.AsInteger();
        // Compared in the wider type before the cast, since narrowing first would hide the
        // overflow. Here -2147483649 is refused, while 2147483648 held as unsigned is already
        // caught above.
        if (wide < std::numeric_limits<int>::min() || wide > std::numeric_limits<int>::max())
            c.Fail("the number " + std::to_string(wide) + " does not fit a 32-bit integer");
        out = static_cast<int>(wide);
        return;
    }
    c.Fail("expected a whole number, found " + std::string(v.KindName()));
}

void FieldTraits<float>::Read(float& out, const DataValue& v, ReadContext& c) {
    if (!v.IsNumber()) c.Fail("expected a number, found " + std::string(v.KindName()));
    const double value = v.AsDouble();
    // Tested as a double, because converting a value beyond float's range is undefined: 1e39 is a
    // valid double but fails here.
    if (!std::isfinite(value) || std::fabs(value) > std::numeric_limits<float>::max())
        c.Fail("the number does not fit a float");
    out = static_cast<float>(value);
}

void ReadFloats(float* out, int count, const DataValue& v, ReadContext& c) {
    if (!v.IsList() || v.Size() != static_cast<std::size_t>(count))
        c.Fail("expected a list of " + std::to_string(count) + " numbers, found " + std::string(v.KindName()) +
               (v.IsList() ? " of " + std::to_string(v.Size()) : std::string()));
    // The context's field isn't changed per element, so a bad number is reported against the whole
    // list. Elements before it have already been written to `out`.
    for (int i = 0; i < count; ++i) FieldTraits<float>::Read(out[i], v[static_cast<std::size_t>(i)], c);
}

DataValue WriteFloats(const float* in, int count) {
    DataValue list = DataValue::List();
    for (int i = 0; i < count; ++i) list.Add(in[i]);
    return list;
}

namespace {
// Built on first use, so names can be registered during static initialisation from any file.
std::map<std::type_index, std::vector<std::string>>& EnumTable() {
    static std::map<std::type_index, std::vector<std::string>> table;
    return table;
}
}  // namespace

void RegisterEnumNames(std::type_index type, std::vector<std::string> names) { EnumTable()[type] = std::move(names); }

const std::vector<std::string>* FindEnumNames(std::type_index type) {
    auto it = EnumTable().find(type);
    return it == EnumTable().end() ? nullptr : &it->second;
}

// A name's position in the registered list is its value: with {"A", "B"}, "B" reads as 1 and the
// number 2 is refused. The list must therefore follow the enumerators from 0 without gaps. With no
// names registered, any string fails and any int passes.
int ReadEnumValue(std::type_index type, const DataValue& v, ReadContext& c) {
    const auto* names = FindEnumNames(type);
    if (v.IsString()) {
        if (names)
            for (std::size_t i = 0; i < names->size(); ++i)
                if ((*names)[i] == v.AsString()) return static_cast<int>(i);
        std::string known;
        if (names)
            for (const auto& n : *names) known += (known.empty() ? "" : ", ") + n;
        c.Fail("'" + v.AsString() + "' is not a value of this enumeration" +
               (known.empty() ? std::string() : " (one of " + known + ")"));
    }
    int value = 0;
    FieldTraits<int>::Read(value, v, c);
    // A number stands for a named value; one outside them would reach switch statements and
    // tables that know only the named ones.
    if (names && (value < 0 || static_cast<std::size_t>(value) >= names->size()))
        c.Fail("the number " + std::to_string(value) + " is not a value of this enumeration (0 to " +
               std::to_string(names->size() - 1) + ")");
    return value;
}

// The reverse of ReadEnumValue; a value without a name is written as its plain number.
DataValue WriteEnumValue(std::type_index type, int value) {
    const auto* names = FindEnumNames(type);
    if (names && value >= 0 && static_cast<std::size_t>(value) < names->size())
        return (*names)[static_cast<std::size_t>(value)];
    return value;
}

// With a context the failure is a DataError that names the field; without one it is a
// std::logic_error. The lookup goes through Global(), so calling this seals the registry.
const TypeInfo& RequireRecordType(std::type_index type, const ReadContext* context) {
    const TypeInfo* info = TypeRegistry::Global().Find(type);
    if (!info) {
        const std::string problem = std::string("the field's type '") + type.name() + "' is not registered";
        if (context) context->Fail(problem);
        throw std::logic_error(problem);
    }
    return *info;
}

// Returns a reference, so the fallback is a static string that outlives the call.
const std::string& RecordTypeName(std::type_index type) {
    static const std::string unknown = "record";
    const TypeInfo* info = TypeRegistry::Global().Find(type);
    return info ? info->name : unknown;
}

// Only keys present in the data are touched; other fields of the record keep the values they had.
// Unknown keys are errors, which catches misspelt names.
void ReadRecord(const TypeInfo& type, void* record, const DataValue& value, ReadContext& context) {
    if (!value.IsObject())
        context.Fail("expected an object of " + type.name + ", found " + std::string(value.KindName()));
    const std::string outer = context.field;
    for (const auto& [key, item] : value.Members()) {
        // Nested records extend the path step by step, so a failure deep inside reads like
        // "outer.inner.key". On a throw the path stays as it is, for the report.
        context.field = outer + "." + key;
        const FieldInfo* field = type.FindField(key);
        if (!field) context.Fail("unknown field of " + type.name);
        field->read(record, item, context);
    }
    context.field = outer;
}

// Walks the data itself rather than a record, handing each item over by mutable reference so it
// can be changed in place. Wrong kinds and unknown keys are passed over silently here; ReadRecord
// is where they fail.
void CompileRecordReferences(const TypeInfo& type, DataValue& value, ReferenceContext& context) {
    if (!value.IsObject()) return;
    const std::string outer = context.field;
    for (auto& [key, item] : value.Members()) {
        const FieldInfo* field = type.FindField(key);
        if (!field || !field->compileReferences) continue;
        context.field = outer + "." + key;
        field->compileReferences(item, context);
    }
    context.field = outer;
}

// Writes every field, whatever its value, in the order of type.fields: inherited ones first.
DataValue WriteRecord(const TypeInfo& type, const void* record, const WriteContext& context) {
    DataValue out = DataValue::Object();
    for (const FieldInfo& field : type.fields) out.Set(field.name, field.write(record, context));
    return out;
}

void FieldTraits<TemplateRef>::Read(TemplateRef& out, const DataValue& v, ReadContext& c) {
    if (v.IsNull()) {
        out = nullptr;
        return;
    }
    if (!v.IsString())
        c.Fail("expected the resource path of an object template, found " + std::string(v.KindName()));
    // A null reference needs no store, so a missing one only matters once there is a path to load.
    if (!c.resources) c.Fail("no resource store to load '" + v.AsString() + "' from");
    out = c.resources->ReferTemplate(v.AsString(), &c);
}

}  // namespace engine

/*
 * Gives a field type, at compile time, the static functions that name it, read it from a DataValue
 * and write it back to one. A type without a specialization of its own falls to the primary
 * template, which works through the type registry, and a list hands each item to the trait of its
 * element type. Reading checks the value first and reports a mismatch through the context's Fail,
 * which does not return, so the conversion after a check may rely on it. Types that can hold
 * object references also have a compile pass, which rewrites the value in place before Read
 * resolves it.
 */
#pragma once

// How each kind of editor field is read from and written to data files. Included by the
// files that register types; everything else only sees TypeInfo.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/Component.h"
#include "engine/DataAsset.h"
#include "engine/DataValue.h"
#include "engine/EnumNames.h"
#include "engine/EulerAngles.h"
#include "engine/FieldContext.h"
#include "engine/Handle.h"
#include "engine/ObjectTemplate.h"
#include "engine/ResourceStore.h"
#include "engine/SceneObject.h"

namespace engine {

struct TypeInfo;
// Records (plain structs inside lists) are read through their registered type.
const TypeInfo& RequireRecordType(std::type_index type, const ReadContext* context);
// `record` has lost its static type, so it must point to an object of exactly the type that `type`
// describes. The primary template below ensures this by taking both from the same T.
void ReadRecord(const TypeInfo& type, void* record, const DataValue& value, ReadContext& context);
void CompileRecordReferences(const TypeInfo& type, DataValue& value, ReferenceContext& context);
DataValue WriteRecord(const TypeInfo& type, const void* record, const WriteContext& context);
const std::string& RecordTypeName(std::type_index type);

// Traits that may hold object references have CompileReferences, which the store's compiler
// calls on the field's value before any copy is built; it leaves a value it cannot make sense
// of to Read, which names the problem.
template <class T, class Enable = void>
struct FieldTraits;
// True for a Handle, for a record and for a list of either; false for int or a list of int. The
// primary template declares CompileReferences for whatever type it takes, so a record counts even
// if none of its fields is a reference.
template <class V>
concept HoldsReferences = requires(DataValue& value, ReferenceContext& context) {
    FieldTraits<V>::CompileReferences(value, context);
};

template <class T, class Enable>
struct FieldTraits {
    // Anything else must be a registered record type.
    static std::string TypeName() { return RecordTypeName(typeid(T)); }
    static void Read(T& out, const DataValue& v, ReadContext& c) {
        ReadRecord(RequireRecordType(typeid(T), &c), &out, v, c);
    }
    static void CompileReferences(DataValue& v, ReferenceContext& c) {
        CompileRecordReferences(RequireRecordType(typeid(T), &c), v, c);
    }
    static DataValue Write(const T& in, const WriteContext& c) {
        // A WriteContext carries no file or field name for an error, hence the null context.
        return WriteRecord(RequireRecordType(typeid(T), nullptr), &in, c);
    }
};

template <>
struct FieldTraits<bool> {
    static std::string TypeName() { return "bool"; }
    static void Read(bool& out, const DataValue& v, ReadContext& c) {
        // Numbers are not taken as truth values: 1 fails here. AsBool asserts its kind, so this
        // check has to come first.
        if (!v.IsBool()) c.Fail("expected true or false, found " + std::string(v.KindName()));
        out = v.AsBool();
    }
    static DataValue Write(bool in, const WriteContext&) { return in; }
};

template <>
struct FieldTraits<int> {
    static std::string TypeName() { return "int"; }
    static void Read(int& out, const DataValue& v, ReadContext& c);
    // A signed int is stored as Integer, even 5, which a parsed file would hold as Unsigned.
    // IsWhole accepts both.
    static DataValue Write(int in, const WriteContext&) { return in; }
};

template <>
struct FieldTraits<float> {
    static std::string TypeName() { return "float"; }
    static void Read(float& out, const DataValue& v, ReadContext& c);
    // The float is widened to double without rounding to a short decimal, so 0.1f is held as about
    // 0.100000001490116.
    static DataValue Write(float in, const WriteContext&) { return in; }
};

template <>
struct FieldTraits<std::string> {
    static std::string TypeName() { return "string"; }
    static void Read(std::string& out, const DataValue& v, ReadContext& c) {
        if (!v.IsString()) c.Fail("expected a string, found " + std::string(v.KindName()));
        out = v.AsString();
    }
    static DataValue Write(const std::string& in, const WriteContext&) { return in; }
};

// Enumerations: the value's name where names are registered, or its number.
int ReadEnumValue(std::type_index type, const DataValue& v, ReadContext& c);
DataValue WriteEnumValue(std::type_index type, int value);

// The enable_if gives void, the default of Enable, only for enumerations, so other types never
// match this specialization.
template <class E>
struct FieldTraits<E, std::enable_if_t<std::is_enum_v<E>>> {
    static std::string TypeName() { return "enum"; }
    static void Read(E& out, const DataValue& v, ReadContext& c) {
        out = static_cast<E>(ReadEnumValue(typeid(E), v, c));
    }
    static DataValue Write(E in, const WriteContext&) {
        // The value passes through int both ways, so enumerators have to fit in one.
        return WriteEnumValue(typeid(E), static_cast<int>(in));
    }
};

// `out` must have room for `count` floats in a row; the callers below pass the first component of
// a glm vector.
void ReadFloats(float* out, int count, const DataValue& v, ReadContext& c);
DataValue WriteFloats(const float* in, int count);

template <int N>
struct FieldTraits<glm::vec<N, float, glm::defaultp>> {
    using V = glm::vec<N, float, glm::defaultp>;
    static std::string TypeName() { return "vector" + std::to_string(N); }
    static void Read(V& out, const DataValue& v, ReadContext& c) { ReadFloats(&out[0], N, v, c); }
    static DataValue Write(const V& in, const WriteContext&) { return WriteFloats(&in[0], N); }
};

// Rotations are written as Euler angles in degrees.
template <>
struct FieldTraits<glm::quat> {
    static std::string TypeName() { return "rotation"; }
    static void Read(glm::quat& out, const DataValue& v, ReadContext& c) {
        glm::vec3 euler;
        ReadFloats(&euler[0], 3, v, c);
        out = EulerToQuat(euler);
    }
    // The angles come back in [0, 360), so a turn of -90 about y is written as about 270: the same
    // rotation, though not the number authored.
    static DataValue Write(const glm::quat& in, const WriteContext&) {
        const glm::vec3 euler = QuatToEuler(in);
        return WriteFloats(&euler[0], 3);
    }
};

template <class T>
struct FieldTraits<std::vector<T>> {
    static std::string TypeName() { return "list<" + FieldTraits<T>::TypeName() + ">"; }
    static void Read(std::vector<T>& out, const DataValue& v, ReadContext& c) {
        // Null is not taken for an empty list; it fails like any other kind.
        if (!v.IsList()) c.Fail("expected a list, found " + std::string(v.KindName()));
        // Items are read into a list of their own and moved over at the end, so a failure at a
        // later item leaves `out` as it was.
        std::vector<T> items(v.Size());
        const std::string field = c.field;
        for (std::size_t i = 0; i < v.Size(); ++i) {
            // The path grows with nesting: the outer call has already set "rows[1]" when the inner
            // one adds "[0]", so a message names "rows[1][0]".
            c.field = field + "[" + std::to_string(i) + "]";
            FieldTraits<T>::Read(items[i], v[i], c);
        }
        // Without this the caller would go on with the last item's path as its field name.
        c.field = field;
        out = std::move(items);
    }
    // The constraint makes HoldsReferences false for a list of plain values, and through it for
    // lists of such lists.
    static void CompileReferences(DataValue& v, ReferenceContext& c)
        requires HoldsReferences<T>
    {
        if (!v.IsList()) return;
        const std::string field = c.field;
        std::vector<DataValue>& items = v.Items();
        for (std::size_t i = 0; i < items.size(); ++i) {
            c.field = field + "[" + std::to_string(i) + "]";
            FieldTraits<T>::CompileReferences(items[i], c);
        }
        c.field = field;
    }
    static DataValue Write(const std::vector<T>& in, const WriteContext& c) {
        DataValue list = DataValue::List();
        // An empty vector gives an empty list rather than null, which Read would refuse.
        for (const T& item : in) list.Add(FieldTraits<T>::Write(item, c));
        return list;
    }
};

// A reference to a scene object of the same file, or to a component on it.
template <class T>
struct FieldTraits<Handle<T>> {
    static std::string TypeName() {
        if constexpr (std::is_same_v<T, SceneObject>) return "object";
        else return "component";
    }
    static void Read(Handle<T>& out, const DataValue& v, ReadContext& c) {
        SceneObject* object = c.ResolveObject(v);
        if constexpr (std::is_same_v<T, SceneObject>) {
            out = object;
        } else {
            // A null reference is a valid value and must be caught before the component lookup
            // dereferences the object.
            if (!object) {
                out = nullptr;
                return;
            }
            // The reference leads to an object only; the component is picked by the field's type
            // T.
            T* component = object->FindComponent<T>();
            if (!component) c.Fail("the object '" + object->name() + "' it refers to has no component of the needed type");
            out = component;
        }
    }
    static void CompileReferences(DataValue& v, ReferenceContext& c) { c.Compile(v); }
    static DataValue Write(const Handle<T>& in, const WriteContext& c) {
        // A component is written as the object it sits on, matching how Read finds it again. An
        // empty handle passes null.
        if constexpr (std::is_same_v<T, SceneObject>) return c.ReferTo(in.Get());
        else return c.ReferTo(in ? &in->object() : nullptr);
    }
};

// A data asset by resource path.
template <class A>
struct FieldTraits<std::shared_ptr<A>, std::enable_if_t<std::is_base_of_v<DataAsset, A>>> {
    static std::string TypeName() { return "asset"; }
    static void Read(std::shared_ptr<A>& out, const DataValue& v, ReadContext& c) {
        // Comes before the check for a store, so a field without an asset can be read where no
        // store is set.
        if (v.IsNull()) {
            out = nullptr;
            return;
        }
        if (!v.IsString()) c.Fail("expected the resource path of a data asset, found " + std::string(v.KindName()));
        if (!c.resources) c.Fail("no resource store to load '" + v.AsString() + "' from");
        auto asset = c.resources->TryLoad<A>(v.AsString(), c);
        out = std::move(asset);
    }
    static DataValue Write(const std::shared_ptr<A>& in, const WriteContext&) {
        // nullptr selects the nullptr_t constructor, giving a Null value that Read turns back into
        // an empty pointer.
        if (!in) return nullptr;
        return in->resourcePath();
    }
};

// An object template by resource path.
template <>
struct FieldTraits<TemplateRef> {
    static std::string TypeName() { return "template"; }
    static void Read(TemplateRef& out, const DataValue& v, ReadContext& c);
    // Only the path is written, not the template's content; an empty reference becomes Null.
    static DataValue Write(const TemplateRef& in, const WriteContext&) {
        if (!in) return nullptr;
        return in->resourcePath();
    }
};

}  // namespace engine

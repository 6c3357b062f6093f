#pragma once

// How each kind of editor field is read from and written to data files. Included by the
// files that register types; everything else only sees TypeInfo.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/Component.h"
#include "engine/DataAsset.h"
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
void ReadRecord(const TypeInfo& type, void* record, const nlohmann::json& value, ReadContext& context);
nlohmann::json WriteRecord(const TypeInfo& type, const void* record, const WriteContext& context);
const std::string& RecordTypeName(std::type_index type);

std::string JsonKindName(const nlohmann::json& value);

template <class T, class Enable = void>
struct FieldTraits {
    // Anything else must be a registered record type.
    static std::string TypeName() { return RecordTypeName(typeid(T)); }
    static void Read(T& out, const nlohmann::json& v, ReadContext& c) {
        ReadRecord(RequireRecordType(typeid(T), &c), &out, v, c);
    }
    static nlohmann::json Write(const T& in, const WriteContext& c) {
        return WriteRecord(RequireRecordType(typeid(T), nullptr), &in, c);
    }
};

template <>
struct FieldTraits<bool> {
    static std::string TypeName() { return "bool"; }
    static void Read(bool& out, const nlohmann::json& v, ReadContext& c) {
        if (!v.is_boolean()) c.Fail("expected true or false, found " + JsonKindName(v));
        out = v.get<bool>();
    }
    static nlohmann::json Write(bool in, const WriteContext&) { return in; }
};

template <>
struct FieldTraits<int> {
    static std::string TypeName() { return "int"; }
    static void Read(int& out, const nlohmann::json& v, ReadContext& c);
    static nlohmann::json Write(int in, const WriteContext&) { return in; }
};

template <>
struct FieldTraits<float> {
    static std::string TypeName() { return "float"; }
    static void Read(float& out, const nlohmann::json& v, ReadContext& c);
    static nlohmann::json Write(float in, const WriteContext&) { return in; }
};

template <>
struct FieldTraits<std::string> {
    static std::string TypeName() { return "string"; }
    static void Read(std::string& out, const nlohmann::json& v, ReadContext& c) {
        if (!v.is_string()) c.Fail("expected a string, found " + JsonKindName(v));
        out = v.get<std::string>();
    }
    static nlohmann::json Write(const std::string& in, const WriteContext&) { return in; }
};

// Enumerations: the value's name where names are registered, or its number.
int ReadEnumValue(std::type_index type, const nlohmann::json& v, ReadContext& c);
nlohmann::json WriteEnumValue(std::type_index type, int value);

template <class E>
struct FieldTraits<E, std::enable_if_t<std::is_enum_v<E>>> {
    static std::string TypeName() { return "enum"; }
    static void Read(E& out, const nlohmann::json& v, ReadContext& c) {
        out = static_cast<E>(ReadEnumValue(typeid(E), v, c));
    }
    static nlohmann::json Write(E in, const WriteContext&) {
        return WriteEnumValue(typeid(E), static_cast<int>(in));
    }
};

void ReadFloats(float* out, int count, const nlohmann::json& v, ReadContext& c);
nlohmann::json WriteFloats(const float* in, int count);

template <int N>
struct FieldTraits<glm::vec<N, float, glm::defaultp>> {
    using V = glm::vec<N, float, glm::defaultp>;
    static std::string TypeName() { return "vector" + std::to_string(N); }
    static void Read(V& out, const nlohmann::json& v, ReadContext& c) { ReadFloats(&out[0], N, v, c); }
    static nlohmann::json Write(const V& in, const WriteContext&) { return WriteFloats(&in[0], N); }
};

// Rotations are written as Euler angles in degrees.
template <>
struct FieldTraits<glm::quat> {
    static std::string TypeName() { return "rotation"; }
    static void Read(glm::quat& out, const nlohmann::json& v, ReadContext& c) {
        glm::vec3 euler;
        ReadFloats(&euler[0], 3, v, c);
        out = EulerToQuat(euler);
    }
    static nlohmann::json Write(const glm::quat& in, const WriteContext&) {
        const glm::vec3 euler = QuatToEuler(in);
        return WriteFloats(&euler[0], 3);
    }
};

template <class T>
struct FieldTraits<std::vector<T>> {
    static std::string TypeName() { return "list<" + FieldTraits<T>::TypeName() + ">"; }
    static void Read(std::vector<T>& out, const nlohmann::json& v, ReadContext& c) {
        if (!v.is_array()) c.Fail("expected a list, found " + JsonKindName(v));
        std::vector<T> items(v.size());
        const std::string field = c.field;
        for (std::size_t i = 0; i < v.size(); ++i) {
            c.field = field + "[" + std::to_string(i) + "]";
            FieldTraits<T>::Read(items[i], v[i], c);
        }
        c.field = field;
        out = std::move(items);
    }
    static nlohmann::json Write(const std::vector<T>& in, const WriteContext& c) {
        nlohmann::json list = nlohmann::json::array();
        for (const T& item : in) list.push_back(FieldTraits<T>::Write(item, c));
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
    static void Read(Handle<T>& out, const nlohmann::json& v, ReadContext& c) {
        SceneObject* object = c.ResolveObject(v);
        if constexpr (std::is_same_v<T, SceneObject>) {
            out = object;
        } else {
            if (!object) {
                out = nullptr;
                return;
            }
            T* component = object->FindComponent<T>();
            if (!component) c.Fail("the object '" + object->name() + "' it refers to has no component of the needed type");
            out = component;
        }
    }
    static nlohmann::json Write(const Handle<T>& in, const WriteContext& c) {
        if constexpr (std::is_same_v<T, SceneObject>) return c.ReferTo(in.Get());
        else return c.ReferTo(in ? &in->object() : nullptr);
    }
};

// A data asset by resource path.
template <class A>
struct FieldTraits<std::shared_ptr<A>, std::enable_if_t<std::is_base_of_v<DataAsset, A>>> {
    static std::string TypeName() { return "asset"; }
    static void Read(std::shared_ptr<A>& out, const nlohmann::json& v, ReadContext& c) {
        if (v.is_null()) {
            out = nullptr;
            return;
        }
        if (!v.is_string()) c.Fail("expected the resource path of a data asset, found " + JsonKindName(v));
        if (!c.resources) c.Fail("no resource store to load '" + v.get<std::string>() + "' from");
        auto asset = c.resources->TryLoad<A>(v.get<std::string>(), c);
        out = std::move(asset);
    }
    static nlohmann::json Write(const std::shared_ptr<A>& in, const WriteContext&) {
        if (!in) return nullptr;
        return in->resourcePath();
    }
};

// An object template by resource path.
template <>
struct FieldTraits<TemplateRef> {
    static std::string TypeName() { return "template"; }
    static void Read(TemplateRef& out, const nlohmann::json& v, ReadContext& c);
    static nlohmann::json Write(const TemplateRef& in, const WriteContext&) {
        if (!in) return nullptr;
        return in->resourcePath();
    }
};

}  // namespace engine

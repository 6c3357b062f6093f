/*
 * Walks a scene's object tree depth first and flattens it into one JSON array. Objects starts at
 * the roots, and AddObject appends an object's own entry before those of its children.
 * ComponentState reads the fields through the type's registered field list, and ToJson converts
 * the values it gets. Destroyed components are left out, and so are destroyed objects together
 * with everything below them, since the walk does not enter them.
 */
#include "SceneDump.h"

#include "engine/Component.h"
#include "engine/FieldContext.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/TypeInfo.h"

namespace {

// Objects come out in the order the value keeps, by key.
nlohmann::ordered_json ToJson(const engine::DataValue& value) {
    using Kind = engine::DataValue::Kind;
    switch (value.kind()) {
        case Kind::Bool: return value.AsBool();
        case Kind::Integer: return value.AsInteger();
        case Kind::Unsigned: return value.AsUnsigned();
        case Kind::Float: return value.AsDouble();
        case Kind::String: return value.AsString();
        case Kind::List: {
            // Made an array from the start, so an empty list is written as [] and not as null; the
            // object case below does the same for {}.
            nlohmann::ordered_json list = nlohmann::ordered_json::array();
            for (const engine::DataValue& item : value.Items()) list.push_back(ToJson(item));
            return list;
        }
        case Kind::Object: {
            nlohmann::ordered_json object = nlohmann::ordered_json::object();
            for (const auto& [key, member] : value.Members()) object[key] = ToJson(member);
            return object;
        }
        case Kind::Null:
        case Kind::Reference:  // only in compiled files, never written out
            break;
    }
    return nullptr;
}

nlohmann::ordered_json Vector(const glm::vec3& v) {
    // Floats widen to double without loss, which lets JsonLine::AppendNumber recognise them and
    // print their short form.
    return nlohmann::ordered_json::array({v.x, v.y, v.z});
}

nlohmann::ordered_json ComponentState(const engine::Component& component,
                                      const engine::WriteContext& context) {
    nlohmann::ordered_json fields = nlohmann::ordered_json::object();
    // A component without type information is still listed, with an empty `fields` object.
    if (const engine::TypeInfo* type = component.typeInfo()) {
        const auto* instance = static_cast<const engine::Reflected*>(&component);
        for (const engine::FieldInfo& field : type->fields)
            fields[field.name] = ToJson(field.write(instance, context));
    }
    nlohmann::ordered_json state = nlohmann::ordered_json::object();
    // An ordered_json keeps keys in the order they are first set, so moving these lines changes
    // the dumped text.
    state["type"] = component.typeName();
    state["enabled"] = component.enabled();
    state["fields"] = std::move(fields);
    return state;
}

}  // namespace

nlohmann::ordered_json SceneDump::Objects(const engine::Scene& scene) {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const engine::SceneObject* root : scene.roots())
        if (!root->destroyed()) AddObject(*root, list);
    return list;
}

void SceneDump::AddObject(const engine::SceneObject& object, nlohmann::ordered_json& list) {
    const engine::WriteContext references;
    nlohmann::ordered_json entry = nlohmann::ordered_json::object();
    entry["path"] = object.Path();
    entry["name"] = object.name();
    entry["tag"] = object.tag();
    entry["active"] = object.activeSelf();
    entry["activeInHierarchy"] = object.activeInHierarchy();
    entry["position"] = Vector(object.localPosition());
    entry["rotation"] = Vector(object.localEulerAngles());
    entry["scale"] = Vector(object.localScale());
    entry["worldPosition"] = Vector(object.position());
    entry["worldRotation"] = Vector(object.eulerAngles());
    nlohmann::ordered_json components = nlohmann::ordered_json::array();
    for (const auto& component : object.components())
        if (!component->destroyed()) components.push_back(ComponentState(*component, references));
    entry["components"] = std::move(components);
    // Appended before the children are visited, so parents come first. A root A with child B,
    // followed by a root C, gives A, B, C.
    list.push_back(std::move(entry));
    // Children go into the same flat list, not into their parent's entry; the nesting shows only
    // in `path`.
    for (const engine::SceneObject* child : object.children())
        if (!child->destroyed()) AddObject(*child, list);
}

#include "ObjectBuilder.h"

#include <set>

#include "engine/DataError.h"
#include "engine/Engine.h"
#include "engine/FieldTraits.h"
#include "engine/SceneObject.h"
#include "engine/TypeRegistry.h"

namespace engine {

namespace {
const std::set<std::string, std::less<>> kObjectKeys = {"id",     "name",     "tag",      "active",   "position",
                                                        "rotation", "scale",  "components", "children", "template",
                                                        "overrides"};
const std::set<std::string, std::less<>> kComponentKeys = {"type", "enabled", "fields"};
const std::set<std::string, std::less<>> kOverrideKeys = {"path", "component", "fields"};

std::string NameOf(const nlohmann::json& description, const std::string& fallback) {
    if (description.is_object() && description.contains("name") && description["name"].is_string()) return description["name"].get<std::string>();
    return fallback;
}
}  // namespace

// Reads fields of one file: object references are ids of that file, or an id with a path
// below it ({"id": 4, "path": "Digits/Row0"}) to reach inside a template instance.
class ObjectBuilder::ScopeContext : public ReadContext {
public:
    explicit ScopeContext(const Scope& scope) : scope_(scope) {}

    SceneObject* ResolveObject(const nlohmann::json& reference) const override {
        if (reference.is_null()) return nullptr;
        long long id = 0;
        std::string path;
        if (reference.is_number_integer()) {
            id = reference.get<long long>();
        } else if (reference.is_object() && reference.contains("id") && reference["id"].is_number_integer()) {
            id = reference["id"].get<long long>();
            if (reference.contains("path")) {
                if (!reference["path"].is_string()) Fail("the 'path' of a reference must be a string");
                path = reference["path"].get<std::string>();
            }
        } else {
            Fail("expected an object id or null, found " + JsonKindName(reference));
        }
        auto it = scope_.ids.find(id);
        if (it == scope_.ids.end()) Fail("refers to object id " + std::to_string(id) + ", which this file does not have");
        if (path.empty()) return it->second;
        SceneObject* target = it->second->FindChild(path);
        if (!target) Fail("refers to '" + path + "' below object id " + std::to_string(id) + ", which does not exist");
        return target;
    }

private:
    const Scope& scope_;
};

ObjectBuilder::ObjectBuilder(Engine& engine, Scene& scene, std::string displayFile) : engine_(engine), scene_(scene) {
    scopes_.push_back(Scope{std::move(displayFile), {}});
}

void ObjectBuilder::Fail(const Scope& scope, const std::string& object, const std::string& field,
                         const std::string& problem) const {
    throw DataError(scope.file, object, field, problem);
}

void ObjectBuilder::BuildSceneFile(const nlohmann::json& file) {
    Scope& scope = scopes_.front();
    try {
        if (!file.is_object() || !file.contains("objects") || !file["objects"].is_array())
            Fail(scope, "", "objects", "a scene file is an object with an 'objects' list");
        for (const auto& [key, value] : file.items())
            if (key != "objects") Fail(scope, "", key, "unknown key in a scene file");
        const auto& objects = file["objects"];
        for (std::size_t i = 0; i < objects.size(); ++i)
            CreateTree(objects[i], nullptr, scope, "objects[" + std::to_string(i) + "]");
        ApplyFields();
    } catch (...) {
        DestroyCreated();
        throw;
    }
}

SceneObject& ObjectBuilder::BuildTemplate(const ObjectTemplate& objectTemplate, SceneObject* parent) {
    Scope& scope = scopes_.front();
    try {
        SceneObject& root = CreateTree(objectTemplate.root(), parent, scope, "root");
        ApplyFields();
        return root;
    } catch (...) {
        DestroyCreated();
        throw;
    }
}

void ObjectBuilder::DestroyCreated() {
    for (ObjectHandle& handle : created_)
        if (SceneObject* object = handle.Get()) scene_.Destroy(*object, true);
    created_.clear();
}

void ObjectBuilder::RegisterId(const nlohmann::json& description, SceneObject& object, Scope& scope) {
    if (!description.contains("id")) return;
    if (!description["id"].is_number_integer()) Fail(scope, object.name(), "id", "an id must be a whole number");
    const long long id = description["id"].get<long long>();
    if (!scope.ids.emplace(id, &object).second)
        Fail(scope, object.name(), "id", "id " + std::to_string(id) + " is used by two objects");
}

SceneObject& ObjectBuilder::CreateTree(const nlohmann::json& description, SceneObject* parent, Scope& scope,
                                       const std::string& where) {
    const std::string objectName = NameOf(description, where);
    // Shared by every builder of the store: a template loaded during a build nests in it.
    int& depth = engine_.resources().objectDepth_;
    if (depth >= kMaxObjectDepth)
        Fail(scope, objectName, "children", "objects nest deeper than " + std::to_string(kMaxObjectDepth) + " levels");
    ++depth;
    struct Leave {
        int& depth;
        ~Leave() { --depth; }
    } leave{depth};
    if (!description.is_object()) Fail(scope, where, "", "an object description must be a JSON object");
    for (const auto& [key, value] : description.items())
        if (!kObjectKeys.contains(key)) Fail(scope, objectName, key, "unknown key of an object");
    if (description.contains("name") && !description["name"].is_string()) Fail(scope, where, "name", "a name must be a string");

    SceneObject* object = nullptr;
    if (description.contains("template")) {
        object = &CreateTemplateInstance(description, parent, scope, objectName);
    } else {
        if (description.contains("overrides")) Fail(scope, objectName, "overrides", "only a template instance has overrides");
        object = &scene_.CreateObject(objectName, parent);
        created_.emplace_back(object);
        ApplyPlacement(*object, description, scope);
        RegisterId(description, *object, scope);
        AddComponents(*object, description, scope);
    }
    if (description.contains("children")) {
        const auto& children = description["children"];
        if (!children.is_array()) Fail(scope, objectName, "children", "expected a list of objects");
        for (std::size_t i = 0; i < children.size(); ++i)
            CreateTree(children[i], object, scope, objectName + "/children[" + std::to_string(i) + "]");
    }
    return *object;
}

SceneObject& ObjectBuilder::CreateTemplateInstance(const nlohmann::json& description, SceneObject* parent, Scope& scope,
                                                   const std::string& objectName) {
    if (!description["template"].is_string())
        Fail(scope, objectName, "template", "expected the resource path of an object template");
    ReadContext context;
    context.file = scope.file;
    context.objectName = objectName;
    context.field = "template";
    context.resources = &engine_.resources();
    TemplateRef nested = engine_.resources().LoadTemplate(description["template"].get<std::string>(), &context);

    // The template's own ids live in a scope of their own.
    scopes_.push_back(Scope{nested->resourcePath(), {}});
    Scope& inner = scopes_.back();
    SceneObject& root = CreateTree(nested->root(), parent, inner, "root");
    if (description.contains("name")) root.SetName(description["name"].get<std::string>());
    ApplyPlacement(root, description, scope);
    RegisterId(description, root, scope);
    AddComponents(root, description, scope);
    AddOverrides(root, description, scope);
    return root;
}

void ObjectBuilder::ApplyPlacement(SceneObject& object, const nlohmann::json& description, const Scope& scope) {
    ScopeContext context(scope);
    context.file = scope.file;
    context.objectName = object.name();
    context.resources = &engine_.resources();
    auto readVector = [&](const char* key, glm::vec3& out) {
        context.field = key;
        FieldTraits<glm::vec3>::Read(out, description[key], context);
    };
    if (description.contains("tag")) {
        if (!description["tag"].is_string()) Fail(scope, object.name(), "tag", "a tag must be a string");
        object.SetTag(description["tag"].get<std::string>());
    }
    if (description.contains("active")) {
        if (!description["active"].is_boolean()) Fail(scope, object.name(), "active", "expected true or false");
        object.SetActive(description["active"].get<bool>());
    }
    glm::vec3 v;
    if (description.contains("position")) {
        readVector("position", v);
        object.SetLocalPosition(v);
    }
    if (description.contains("rotation")) {
        readVector("rotation", v);
        object.SetLocalEulerAngles(v);
    }
    if (description.contains("scale")) {
        readVector("scale", v);
        object.SetLocalScale(v);
    }
}

void ObjectBuilder::AddComponents(SceneObject& object, const nlohmann::json& description, const Scope& scope) {
    if (!description.contains("components")) return;
    const auto& components = description["components"];
    if (!components.is_array()) Fail(scope, object.name(), "components", "expected a list of components");
    for (std::size_t i = 0; i < components.size(); ++i) {
        const std::string where = "components[" + std::to_string(i) + "]";
        const auto& entry = components[i];
        if (!entry.is_object()) Fail(scope, object.name(), where, "a component must be a JSON object");
        for (const auto& [key, value] : entry.items())
            if (!kComponentKeys.contains(key)) Fail(scope, object.name(), where + "." + key, "unknown key of a component");
        if (!entry.contains("type") || !entry["type"].is_string())
            Fail(scope, object.name(), where + ".type", "a component needs a type name");
        const std::string typeName = entry["type"].get<std::string>();
        const TypeInfo* type = TypeRegistry::Global().Find(typeName);
        if (!type) Fail(scope, object.name(), where + ".type", "unknown component type '" + typeName + "'");
        if (type->kind != TypeInfo::Kind::Component || !type->create)
            Fail(scope, object.name(), where + ".type", "'" + typeName + "' is not a component type");
        std::unique_ptr<Reflected> made = type->create();
        auto* component = dynamic_cast<Component*>(made.get());
        if (!component) Fail(scope, object.name(), where + ".type", "'" + typeName + "' is not a component type");
        made.release();
        object.Attach(std::unique_ptr<Component>(component));
        if (entry.contains("enabled")) {
            if (!entry["enabled"].is_boolean()) Fail(scope, object.name(), where + ".enabled", "expected true or false");
            component->SetEnabled(entry["enabled"].get<bool>());
        }
        if (entry.contains("fields")) {
            if (!entry["fields"].is_object())
                Fail(scope, object.name(), where + ".fields", "fields must be a JSON object");
            pending_.push_back({component, &entry["fields"], &scope, object.name(), where});
        }
    }
}

void ObjectBuilder::AddOverrides(SceneObject& root, const nlohmann::json& description, const Scope& scope) {
    if (!description.contains("overrides")) return;
    const auto& overrides = description["overrides"];
    if (!overrides.is_array()) Fail(scope, root.name(), "overrides", "expected a list of overrides");
    for (std::size_t i = 0; i < overrides.size(); ++i) {
        const std::string where = "overrides[" + std::to_string(i) + "]";
        const auto& entry = overrides[i];
        if (!entry.is_object()) Fail(scope, root.name(), where, "an override must be a JSON object");
        for (const auto& [key, value] : entry.items())
            if (!kOverrideKeys.contains(key)) Fail(scope, root.name(), where + "." + key, "unknown key of an override");
        std::string path;
        if (entry.contains("path")) {
            if (!entry["path"].is_string()) Fail(scope, root.name(), where + ".path", "a path must be a string");
            path = entry["path"].get<std::string>();
        }
        SceneObject* target = path.empty() ? &root : root.FindChild(path);
        if (!target) Fail(scope, root.name(), where + ".path", "the template has no object at '" + path + "'");
        if (!entry.contains("component") || !entry["component"].is_string())
            Fail(scope, root.name(), where + ".component", "an override names the component it changes");
        const std::string typeName = entry["component"].get<std::string>();
        Component* component = nullptr;
        for (const auto& c : target->components())
            if (c->typeName() == typeName) {
                component = c.get();
                break;
            }
        if (!component)
            Fail(scope, root.name(), where + ".component",
                 "the object '" + target->name() + "' of the template has no component '" + typeName + "'");
        if (!entry.contains("fields") || !entry["fields"].is_object())
            Fail(scope, root.name(), where + ".fields", "an override needs a 'fields' object");
        pending_.push_back({component, &entry["fields"], &scope, target->name(), where});
    }
}

void ObjectBuilder::ApplyFields() {
    for (const PendingFields& pending : pending_) {
        const TypeInfo* type = pending.component->typeInfo();
        ScopeContext context(*pending.scope);
        context.file = pending.scope->file;
        context.objectName = pending.objectName;
        context.resources = &engine_.resources();
        for (const auto& [key, value] : pending.fields->items()) {
            context.field = pending.where + ".fields." + key;
            const FieldInfo* field = type ? type->FindField(key) : nullptr;
            if (!field) context.Fail("unknown field of " + pending.component->typeName());
            context.field = key;
            field->read(static_cast<Reflected*>(pending.component), value, context);
        }
    }
    pending_.clear();
}

}  // namespace engine

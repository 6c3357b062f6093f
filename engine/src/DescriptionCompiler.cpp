#include "DescriptionCompiler.h"

#include "engine/DataError.h"
#include "engine/FieldTraits.h"
#include "engine/TypeRegistry.h"

namespace engine {

namespace {
const std::set<std::string, std::less<>> kObjectKeys = {"id",     "name",     "tag",      "active",   "position",
                                                        "rotation", "scale",  "components", "children", "template",
                                                        "overrides"};
const std::set<std::string, std::less<>> kComponentKeys = {"type", "enabled", "fields"};
const std::set<std::string, std::less<>> kOverrideKeys = {"path", "component", "fields"};

std::string NameOf(const nlohmann::json& description, const std::string& fallback) {
    if (description.is_object() && description.contains("name") && description["name"].is_string())
        return description["name"].get<std::string>();
    return fallback;
}
}  // namespace

std::unique_ptr<FileDescription> DescriptionCompiler::CompileScene(nlohmann::json document, std::string display) {
    auto file = std::make_unique<FileDescription>();
    file->display = std::move(display);
    file->document = std::move(document);
    DescriptionCompiler compiler(file->display);
    const nlohmann::json& json = file->document;
    if (!json.is_object() || !json.contains("objects") || !json["objects"].is_array())
        compiler.Fail("", "objects", "a scene file is an object with an 'objects' list");
    for (const auto& [key, value] : json.items())
        if (key != "objects") compiler.Fail("", key, "unknown key in a scene file");
    const auto& objects = json["objects"];
    for (std::size_t i = 0; i < objects.size(); ++i)
        file->objects.push_back(compiler.Object(objects[i], "objects[" + std::to_string(i) + "]"));
    return file;
}

std::unique_ptr<FileDescription> DescriptionCompiler::CompileTemplate(nlohmann::json document, std::string display) {
    auto file = std::make_unique<FileDescription>();
    file->display = std::move(display);
    file->document = std::move(document);
    DescriptionCompiler compiler(file->display);
    const nlohmann::json& json = file->document;
    if (!json.is_object() || !json.contains("root") || json.size() != 1 || !json["root"].is_object())
        compiler.Fail("", "root", "an object template file is {\"root\": {...}}");
    file->objects.push_back(compiler.Object(json["root"], "root"));
    return file;
}

void DescriptionCompiler::Fail(const std::string& object, const std::string& field, const std::string& problem) const {
    throw DataError(display_, object, field, problem);
}

ObjectDescription DescriptionCompiler::Object(const nlohmann::json& description, const std::string& where) {
    ObjectDescription out;
    out.name = NameOf(description, where);
    if (!description.is_object()) Fail(where, "", "an object description must be a JSON object");
    for (const auto& [key, value] : description.items())
        if (!kObjectKeys.contains(key)) Fail(out.name, key, "unknown key of an object");
    if (description.contains("name") && !description["name"].is_string()) Fail(where, "name", "a name must be a string");
    out.named = description.contains("name");

    if (description.contains("template")) {
        if (!description["template"].is_string())
            Fail(out.name, "template", "expected the resource path of an object template");
        out.templatePath = description["template"].get<std::string>();
    } else if (description.contains("overrides")) {
        Fail(out.name, "overrides", "only a template instance has overrides");
    }
    Placement(out, description);
    if (description.contains("id")) {
        if (!description["id"].is_number_integer()) Fail(out.name, "id", "an id must be a whole number");
        out.id = description["id"].get<long long>();
        if (!ids_.insert(*out.id).second) Fail(out.name, "id", "id " + std::to_string(*out.id) + " is used by two objects");
    }
    Components(out, description);
    Overrides(out, description);
    if (description.contains("children")) {
        const auto& children = description["children"];
        if (!children.is_array()) Fail(out.name, "children", "expected a list of objects");
        for (std::size_t i = 0; i < children.size(); ++i)
            out.children.push_back(Object(children[i], out.name + "/children[" + std::to_string(i) + "]"));
    }
    return out;
}

void DescriptionCompiler::Placement(ObjectDescription& out, const nlohmann::json& description) {
    ReadContext context;
    context.file = display_;
    context.objectName = out.name;
    auto readVector = [&](const char* key, std::optional<glm::vec3>& slot) {
        if (!description.contains(key)) return;
        context.field = key;
        glm::vec3 v;
        FieldTraits<glm::vec3>::Read(v, description[key], context);
        slot = v;
    };
    if (description.contains("tag")) {
        if (!description["tag"].is_string()) Fail(out.name, "tag", "a tag must be a string");
        out.tag = description["tag"].get<std::string>();
    }
    if (description.contains("active")) {
        if (!description["active"].is_boolean()) Fail(out.name, "active", "expected true or false");
        out.active = description["active"].get<bool>();
    }
    readVector("position", out.position);
    readVector("rotation", out.rotation);
    readVector("scale", out.scale);
}

std::vector<FieldValue> DescriptionCompiler::Fields(const TypeInfo* type, const std::string& typeName,
                                                    const nlohmann::json& fields, const std::string& objectName,
                                                    const std::string& where) {
    std::vector<FieldValue> out;
    for (const auto& [key, value] : fields.items()) {
        const FieldInfo* field = type ? type->FindField(key) : nullptr;
        if (!field) Fail(objectName, where + ".fields." + key, "unknown field of " + typeName);
        out.push_back(FieldValue{field, key, &value});
    }
    return out;
}

void DescriptionCompiler::Components(ObjectDescription& out, const nlohmann::json& description) {
    if (!description.contains("components")) return;
    const auto& components = description["components"];
    if (!components.is_array()) Fail(out.name, "components", "expected a list of components");
    for (std::size_t i = 0; i < components.size(); ++i) {
        const std::string where = "components[" + std::to_string(i) + "]";
        const auto& entry = components[i];
        if (!entry.is_object()) Fail(out.name, where, "a component must be a JSON object");
        for (const auto& [key, value] : entry.items())
            if (!kComponentKeys.contains(key)) Fail(out.name, where + "." + key, "unknown key of a component");
        if (!entry.contains("type") || !entry["type"].is_string())
            Fail(out.name, where + ".type", "a component needs a type name");
        const std::string typeName = entry["type"].get<std::string>();
        const TypeInfo* type = TypeRegistry::Global().Find(typeName);
        if (!type) Fail(out.name, where + ".type", "unknown component type '" + typeName + "'");
        if (type->kind != TypeInfo::Kind::Component || !type->create)
            Fail(out.name, where + ".type", "'" + typeName + "' is not a component type");
        ComponentDescription component{type, std::nullopt, where, {}};
        if (entry.contains("enabled")) {
            if (!entry["enabled"].is_boolean()) Fail(out.name, where + ".enabled", "expected true or false");
            component.enabled = entry["enabled"].get<bool>();
        }
        if (entry.contains("fields")) {
            if (!entry["fields"].is_object()) Fail(out.name, where + ".fields", "fields must be a JSON object");
            component.fields = Fields(type, typeName, entry["fields"], out.name, where);
        }
        out.components.push_back(std::move(component));
    }
}

void DescriptionCompiler::Overrides(ObjectDescription& out, const nlohmann::json& description) {
    if (!description.contains("overrides")) return;
    const auto& overrides = description["overrides"];
    if (!overrides.is_array()) Fail(out.name, "overrides", "expected a list of overrides");
    for (std::size_t i = 0; i < overrides.size(); ++i) {
        const std::string where = "overrides[" + std::to_string(i) + "]";
        const auto& entry = overrides[i];
        if (!entry.is_object()) Fail(out.name, where, "an override must be a JSON object");
        for (const auto& [key, value] : entry.items())
            if (!kOverrideKeys.contains(key)) Fail(out.name, where + "." + key, "unknown key of an override");
        OverrideDescription change;
        change.where = where;
        if (entry.contains("path")) {
            if (!entry["path"].is_string()) Fail(out.name, where + ".path", "a path must be a string");
            change.path = entry["path"].get<std::string>();
        }
        if (!entry.contains("component") || !entry["component"].is_string())
            Fail(out.name, where + ".component", "an override names the component it changes");
        change.typeName = entry["component"].get<std::string>();
        if (!entry.contains("fields") || !entry["fields"].is_object())
            Fail(out.name, where + ".fields", "an override needs a 'fields' object");
        // A type that is not registered cannot be on the target: the build names that. The
        // object a field error names is the target, the last step of the path.
        const std::string target = change.path.empty() ? out.name : change.path.substr(change.path.rfind('/') + 1);
        if (const TypeInfo* type = TypeRegistry::Global().Find(change.typeName))
            change.fields = Fields(type, change.typeName, entry["fields"], target, where);
        out.overrides.push_back(std::move(change));
    }
}

}  // namespace engine

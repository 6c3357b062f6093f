/*
 * Walks the parsed JSON of a scene or template file, checks its structure and moves its content
 * into a FileDescription. The work is done in two passes. The first descends recursively through
 * the objects, handing out slots to ids and taking over raw field values. The second visits those
 * field values again and turns ids into slot references, which needs the finished id table. One
 * compiler serves one file: the id table and the slot counter are shared by both passes, and the
 * first error ends the work with a DataError.
 */
#include "DescriptionCompiler.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "engine/DataError.h"
#include "engine/FieldTraits.h"
#include "engine/TypeRegistry.h"

namespace engine {

// References of one file: an id, or an id with a path below it ({"id": 4, "path":
// "Digits/Row0"}) to reach inside a template instance. The path can only be followed once the
// instance is built.
class DescriptionCompiler::References : public ReferenceContext {
public:
    // Both arguments are kept by reference, so the id table and the counter must outlive this
    // object. The counter is shared with the caller, which reads the total from it after the pass.
    References(const std::unordered_map<long long, int>& slots, int& paths) : slots_(slots), paths_(paths) {}

    void Compile(DataValue& reference) const override {
        // Null stays null and means no object. A value that is already a reference is left alone,
        // so meeting it again does not use up a second path number.
        if (reference.IsNull() || reference.IsReference()) return;
        long long id = 0;
        std::string path;
        const DataValue* idValue = reference.Find("id");
        // A bare number is the short form and has no path; the object form needs a whole 'id' and
        // may add a 'path'.
        if (reference.IsWhole()) {
            id = reference.AsInteger();
        } else if (idValue && idValue->IsWhole()) {
            id = idValue->AsInteger();
            if (const DataValue* pathValue = reference.Find("path")) {
                if (!pathValue->IsString()) Fail("the 'path' of a reference must be a string");
                path = pathValue->AsString();
            }
        } else {
            Fail("expected an object id or null, found " + std::string(reference.KindName()));
        }
        auto it = slots_.find(id);
        if (it == slots_.end()) Fail("refers to object id " + std::to_string(id) + ", which this file does not have");
        // Only a reference with a path gets a number, counted from 0 through the whole file; a
        // plain id gets -1. For example, the references 4, {4, "A"}, {4, "A"} get -1, 0 and 1:
        // equal paths are not merged. This must be worked out before path is moved from on the
        // next line.
        const int number = path.empty() ? -1 : paths_++;
        // The assignment replaces the value that idValue and the path were read from, so both had
        // to be copied out first.
        reference = DataValue::ReferenceTo(it->second, id, std::move(path), number);
    }

private:
    const std::unordered_map<long long, int>& slots_;
    int& paths_;
};

namespace {
// The keys each part of a file may have, looked at for every member read: a few words each,
// compared in place.
template <std::size_t N>
struct KeySet {
    std::array<std::string_view, N> keys;
    bool contains(std::string_view key) const { return std::find(keys.begin(), keys.end(), key) != keys.end(); }
};
// The count must match the number of words. Too small does not compile, but too large leaves empty
// views at the end, and an empty key would then be accepted.
constexpr KeySet<11> kObjectKeys{{"id", "name", "tag", "active", "position", "rotation", "scale", "components",
                                  "children", "template", "overrides"}};
constexpr KeySet<3> kComponentKeys{{"type", "enabled", "fields"}};
constexpr KeySet<3> kOverrideKeys{{"path", "component", "fields"}};

// A name of the wrong kind also yields the fallback, so that there is something to call the object
// in errors; Object rejects such a name itself.
std::string NameOf(const DataValue& description, const std::string& fallback) {
    const DataValue* name = description.Find("name");
    return name && name->IsString() ? name->AsString() : fallback;
}
}  // namespace

// The document is taken by value because compiling empties it: field values are moved out, not
// copied.
std::unique_ptr<FileDescription> DescriptionCompiler::CompileScene(DataValue document, std::string display) {
    auto file = std::make_unique<FileDescription>();
    file->display = std::move(display);
    DescriptionCompiler compiler(*file);
    DataValue* objects = document.Find("objects");
    if (!objects || !objects->IsList()) compiler.Fail("", "objects", "a scene file is an object with an 'objects' list");
    // Unknown keys are refused before any object is compiled, so a misspelt key is reported ahead
    // of mistakes inside the list. An empty list is valid and gives a file without objects.
    for (const auto& [key, value] : document.Members())
        if (key != "objects") compiler.Fail("", key, "unknown key in a scene file");
    std::vector<DataValue>& items = objects->Items();
    for (std::size_t i = 0; i < items.size(); ++i)
        file->objects.push_back(compiler.Object(items[i], "objects[" + std::to_string(i) + "]"));
    compiler.CompileReferences();
    return file;
}

std::unique_ptr<FileDescription> DescriptionCompiler::CompileTemplate(DataValue document, std::string display) {
    auto file = std::make_unique<FileDescription>();
    file->display = std::move(display);
    DescriptionCompiler compiler(*file);
    DataValue* root = document.Find("root");
    // With 'root' present, a size of 1 proves that there is no other key, so no separate search
    // for unknown keys is needed.
    if (!root || document.Size() != 1 || !root->IsObject())
        compiler.Fail("", "root", "an object template file is {\"root\": {...}}");
    file->objects.push_back(compiler.Object(*root, "root"));
    compiler.CompileReferences();
    return file;
}

// Does not return, and callers rely on it: they use a pointer right after the check that would
// have failed on null.
void DescriptionCompiler::Fail(const std::string& object, const std::string& field, const std::string& problem) const {
    throw DataError(display_, object, field, problem);
}

void DescriptionCompiler::CompileReferences() {
    int paths = 0;
    References references(slots_, paths);
    references.file = display_;
    for (ObjectDescription& object : file_.objects) CompileReferences(object, references);
    // The counter now equals the number of references with a path, so numbers 0 to paths - 1 each
    // have an entry.
    file_.referencePaths.resize(static_cast<std::size_t>(paths));
}

// Goes depth first: an object's components, then its overrides, then its children. Path numbers
// follow this order.
void DescriptionCompiler::CompileReferences(ObjectDescription& object, References& references) {
    auto compile = [&](std::vector<FieldValue>& fields, const std::string& objectName) {
        for (FieldValue& value : fields) {
            // Field types without this function hold no references, and their values stay as they
            // were read.
            if (!value.field->compileReferences) continue;
            // One context serves all values, so object and field must be set anew before each call
            // or an error would name an earlier value.
            references.objectName = objectName;
            references.field = value.key;
            value.field->compileReferences(value.value, references);
        }
    };
    for (ComponentDescription& component : object.components) compile(component.fields, object.name);
    // Errors here name the override's target, as those from Fields do. Ids inside an override are
    // looked up in this file's table, not in the template's.
    for (OverrideDescription& change : object.overrides) compile(change.fields, change.target);
    for (ObjectDescription& child : object.children) CompileReferences(child, references);
}

// Compiles one object and, by recursion, those below it. 'where' is its position in the file, used
// as its name when it has none. The name is settled first because the later checks and the
// children's positions use it.
ObjectDescription DescriptionCompiler::Object(DataValue& description, const std::string& where) {
    ObjectDescription out;
    out.name = NameOf(description, where);
    if (!description.IsObject()) Fail(where, "", "an object description must be a JSON object");
    for (const auto& [key, value] : description.Members())
        if (!kObjectKeys.contains(key)) Fail(out.name, key, "unknown key of an object");
    const DataValue* name = description.Find("name");
    if (name && !name->IsString()) Fail(where, "name", "a name must be a string");
    // Keeps a written name apart from the positional fallback, since out.name is filled in either
    // case.
    out.named = name != nullptr;

    if (const DataValue* path = description.Find("template")) {
        if (!path->IsString()) Fail(out.name, "template", "expected the resource path of an object template");
        // Only the path is recorded; whether such a template exists is not checked here.
        out.templatePath = path->AsString();
    } else if (description.Contains("overrides")) {
        Fail(out.name, "overrides", "only a template instance has overrides");
    }
    Placement(out, description);
    if (const DataValue* id = description.Find("id")) {
        if (!id->IsWhole()) Fail(out.name, "id", "an id must be a whole number");
        const long long number = id->AsInteger();
        // Only objects with an id take a slot, and a parent takes its own before its children. If
        // a parent has id 40, its first child none and its second child id 7, the second child's
        // slot is the one right after the parent's.
        out.slot = file_.slots;
        // emplace does not overwrite an existing entry, and its false result is what reveals a
        // duplicate. The table covers the whole file, so ids must differ across all levels, not
        // just among siblings.
        if (!slots_.emplace(number, out.slot).second)
            Fail(out.name, "id", "id " + std::to_string(number) + " is used by two objects");
        ++file_.slots;
    }
    Components(out, description);
    Overrides(out, description);
    if (DataValue* children = description.Find("children")) {
        if (!children->IsList()) Fail(out.name, "children", "expected a list of objects");
        std::vector<DataValue>& items = children->Items();
        // An unnamed first child of "Tower" is called "Tower/children[0]", and an unnamed third
        // child below that "Tower/children[0]/children[2]".
        for (std::size_t i = 0; i < items.size(); ++i)
            out.children.push_back(Object(items[i], out.name + "/children[" + std::to_string(i) + "]"));
    }
    return out;
}

// Reads the tag, the active flag and the three vectors. Keys that are absent leave the members of
// out untouched. out.name must already be set, as errors use it.
void DescriptionCompiler::Placement(ObjectDescription& out, const DataValue& description) {
    ReadContext context;
    context.file = display_;
    context.objectName = out.name;
    // The slot is assigned only when the key was written, so a missing position can be told apart
    // from a written one of zero.
    auto readVector = [&](const char* key, std::optional<glm::vec3>& slot) {
        const DataValue* value = description.Find(key);
        if (!value) return;
        context.field = key;
        glm::vec3 v;
        FieldTraits<glm::vec3>::Read(v, *value, context);
        slot = v;
    };
    if (const DataValue* tag = description.Find("tag")) {
        if (!tag->IsString()) Fail(out.name, "tag", "a tag must be a string");
        out.tag = tag->AsString();
    }
    if (const DataValue* active = description.Find("active")) {
        if (!active->IsBool()) Fail(out.name, "active", "expected true or false");
        out.active = active->AsBool();
    }
    readVector("position", out.position);
    readVector("rotation", out.rotation);
    readVector("scale", out.scale);
}

// Pairs each member with the type's field of that name. Values are moved out unconverted, so the
// same entry cannot be compiled twice. With a null type any member is reported as unknown.
std::vector<FieldValue> DescriptionCompiler::Fields(const TypeInfo* type, const std::string& typeName,
                                                    DataValue& fields, const std::string& objectName,
                                                    const std::string& where) {
    std::vector<FieldValue> out;
    out.reserve(fields.Size());
    for (auto& [key, value] : fields.Members()) {
        const FieldInfo* field = type ? type->FindField(key) : nullptr;
        if (!field) Fail(objectName, where + ".fields." + key, "unknown field of " + typeName);
        out.push_back(FieldValue{field, key, std::move(value)});
    }
    return out;
}

void DescriptionCompiler::Components(ObjectDescription& out, DataValue& description) {
    DataValue* components = description.Find("components");
    if (!components) return;
    if (!components->IsList()) Fail(out.name, "components", "expected a list of components");
    for (std::size_t i = 0; i < components->Size(); ++i) {
        const std::string where = "components[" + std::to_string(i) + "]";
        DataValue& entry = components->Items()[i];
        if (!entry.IsObject()) Fail(out.name, where, "a component must be a JSON object");
        for (const auto& [key, value] : entry.Members())
            if (!kComponentKeys.contains(key)) Fail(out.name, where + "." + key, "unknown key of a component");
        const DataValue* typeValue = entry.Find("type");
        if (!typeValue || !typeValue->IsString()) Fail(out.name, where + ".type", "a component needs a type name");
        const std::string& typeName = typeValue->AsString();
        const TypeInfo* type = TypeRegistry::Global().Find(typeName);
        if (!type) Fail(out.name, where + ".type", "unknown component type '" + typeName + "'");
        // A registered type is not enough: it must be of the component kind and have a create
        // function.
        if (type->kind != TypeInfo::Kind::Component || !type->create)
            Fail(out.name, where + ".type", "'" + typeName + "' is not a component type");
        // 'enabled' starts as nullopt and stays so unless the file states it, which keeps "not
        // mentioned" distinct from true and false.
        ComponentDescription component{type, std::nullopt, where, {}};
        if (const DataValue* enabled = entry.Find("enabled")) {
            if (!enabled->IsBool()) Fail(out.name, where + ".enabled", "expected true or false");
            component.enabled = enabled->AsBool();
        }
        if (DataValue* fields = entry.Find("fields")) {
            if (!fields->IsObject()) Fail(out.name, where + ".fields", "fields must be a JSON object");
            component.fields = Fields(type, typeName, *fields, out.name, where);
        }
        out.components.push_back(std::move(component));
    }
}

// Checks overrides against the registered types only, as the template is not loaded here. The
// target of "Digits/Row0" is "Row0". For "Row0" alone rfind finds nothing and returns npos, npos +
// 1 wraps to 0, and the whole path is kept. Without a path the target is the instance itself.
void DescriptionCompiler::Overrides(ObjectDescription& out, DataValue& description) {
    DataValue* overrides = description.Find("overrides");
    if (!overrides) return;
    if (!overrides->IsList()) Fail(out.name, "overrides", "expected a list of overrides");
    for (std::size_t i = 0; i < overrides->Size(); ++i) {
        const std::string where = "overrides[" + std::to_string(i) + "]";
        DataValue& entry = overrides->Items()[i];
        if (!entry.IsObject()) Fail(out.name, where, "an override must be a JSON object");
        for (const auto& [key, value] : entry.Members())
            if (!kOverrideKeys.contains(key)) Fail(out.name, where + "." + key, "unknown key of an override");
        OverrideDescription change;
        change.where = where;
        if (const DataValue* path = entry.Find("path")) {
            if (!path->IsString()) Fail(out.name, where + ".path", "a path must be a string");
            change.path = path->AsString();
        }
        const DataValue* component = entry.Find("component");
        if (!component || !component->IsString())
            Fail(out.name, where + ".component", "an override names the component it changes");
        change.typeName = component->AsString();
        DataValue* fields = entry.Find("fields");
        if (!fields || !fields->IsObject()) Fail(out.name, where + ".fields", "an override needs a 'fields' object");
        // A type that is not registered cannot be on the target: the build names that. The
        // object a field error names is the target, the last step of the path.
        change.target = change.path.empty() ? out.name : change.path.substr(change.path.rfind('/') + 1);
        change.type = TypeRegistry::Global().Find(change.typeName);
        // With an unregistered type the fields stay empty and unchecked, and the override is still
        // added with its type name, which the build needs for its error.
        if (change.type) change.fields = Fields(change.type, change.typeName, *fields, change.target, where);
        out.overrides.push_back(std::move(change));
    }
}

}  // namespace engine

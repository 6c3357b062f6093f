/*
 * Builds live objects from compiled descriptions in two passes. CreateTree recurses through the
 * descriptions, attaching components and filling the scope's slot table, while field values are
 * only queued in pending_; ApplyFields reads that queue once the whole tree stands. A template
 * instance re-enters CreateTree with a scope of its own. Both entry points work on the first scope
 * and, when anything throws, destroy what created_ recorded before passing the error on.
 */
#include "ObjectBuilder.h"

#include <cassert>

#include "engine/DataError.h"
#include "engine/Engine.h"
#include "engine/FieldTraits.h"
#include "engine/SceneObject.h"
#include "engine/TypeRegistry.h"

namespace engine {

// Reads fields of one file. Its references were compiled to slots of the file's objects
// (DescriptionCompiler), and every object is made before any field is read, so a reference is
// one load from the scope's table; only a path below it, into a template instance, is followed.
class ObjectBuilder::ScopeContext : public ReadContext {
public:
    explicit ScopeContext(const Scope& scope) : scope_(scope) {}

    SceneObject* ResolveObject(const DataValue& reference) const override {
        if (reference.IsNull()) return nullptr;
        if (!reference.IsReference()) Fail("expected an object id or null, found " + std::string(reference.KindName()));
        SceneObject* object = scope_.objects[static_cast<std::size_t>(reference.ReferenceSlot())];
        assert(object && "every object of the file is made before its fields are read");
        const std::string& path = reference.ReferencePath();
        if (path.empty()) return object;
        // A path leads to an object inside a template instance, which has no slot in this file's
        // table, so it is searched for by name from the instance's root.
        SceneObject* target = object->FindChild(path);
        if (!target)
            Fail("refers to '" + path + "' below object id " + std::to_string(reference.ReferenceId()) +
                 ", which does not exist");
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

void ObjectBuilder::BuildScene(const FileDescription& file) {
    Scope& scope = scopes_.front();
    // Slots run from 0 to slots - 1, so a file with 3 objects that have ids gets entries 0, 1 and
    // 2, null until KeepSlot fills them.
    scope.objects.assign(static_cast<std::size_t>(file.slots), nullptr);
    try {
        for (const ObjectDescription& object : file.objects) CreateTree(object, nullptr, scope);
        // Runs after the last root is made: a field of the first root may refer to an object below
        // the last one.
        ApplyFields();
    } catch (...) {
        DestroyCreated();
        throw;
    }
}

SceneObject& ObjectBuilder::BuildTemplate(const ObjectTemplate& objectTemplate, SceneObject* parent) {
    Scope& scope = scopes_.front();
    scope.objects.assign(static_cast<std::size_t>(objectTemplate.description().slots), nullptr);
    try {
        SceneObject& root = CreateTree(objectTemplate.description().objects.front(), parent, scope);
        ApplyFields();
        return root;
    } catch (...) {
        DestroyCreated();
        throw;
    }
}

void ObjectBuilder::DestroyCreated() {
    // Parents are recorded before their children, so destroying one may already have taken later
    // entries along; the handle then gives null and the entry is skipped.
    for (ObjectHandle& handle : created_)
        if (SceneObject* object = handle.Get()) scene_.Destroy(*object, true);
    created_.clear();
}

void ObjectBuilder::KeepSlot(const ObjectDescription& description, SceneObject& object, Scope& scope) {
    // Slot -1 marks an object without an id, which no reference can name.
    if (description.slot >= 0) scope.objects[static_cast<std::size_t>(description.slot)] = &object;
}

SceneObject& ObjectBuilder::CreateTree(const ObjectDescription& description, SceneObject* parent, Scope& scope) {
    // Shared by every builder of the store: a template loaded during a build nests in it.
    int& depth = engine_.resources().objectDepth_;
    // Tested before counting, so 256 levels pass and the 257th fails. A template instance uses two
    // levels: one for its own description and one for the template's root.
    if (depth >= kMaxObjectDepth)
        Fail(scope, description.name, "children",
             "objects nest deeper than " + std::to_string(kMaxObjectDepth) + " levels");
    ++depth;
    // Counts back down on exceptions too; the depth outlives this builder, so a failed build must
    // not leave it raised.
    struct Leave {
        int& depth;
        ~Leave() { --depth; }
    } leave{depth};

    SceneObject* object = nullptr;
    if (!description.templatePath.empty()) {
        object = &CreateTemplateInstance(description, parent, scope);
    } else {
        object = &scene_.CreateObject(description.name, parent);
        // Recorded before placement and components, since an error in those must still find the
        // object to destroy it. An instance's root is recorded by the nested CreateTree call.
        created_.emplace_back(object);
        ApplyPlacement(*object, description);
        KeepSlot(description, *object, scope);
        AddComponents(*object, description, scope);
    }
    for (const ObjectDescription& child : description.children) CreateTree(child, object, scope);
    return *object;
}

SceneObject& ObjectBuilder::CreateTemplateInstance(const ObjectDescription& description, SceneObject* parent,
                                                   Scope& scope) {
    ReadContext context;
    context.file = scope.file;
    context.objectName = description.name;
    context.field = "template";
    context.resources = &engine_.resources();
    TemplateRef nested = engine_.resources().LoadTemplate(description.templatePath, &context);

    // The template's own ids live in a scope of their own.
    scopes_.push_back(
        Scope{nested->resourcePath(), std::vector<SceneObject*>(static_cast<std::size_t>(nested->description().slots))});
    // References to scopes stay valid while more are pushed because scopes_ is a deque; outer
    // calls and the pending_ entries rely on that.
    Scope& inner = scopes_.back();
    SceneObject& root = CreateTree(nested->description().objects.front(), parent, inner);
    if (description.named) root.SetName(description.name);
    // The template's own placement is already applied, so values given by the instance replace it
    // and absent ones leave it: an instance with only a position keeps the template's rotation and
    // scale.
    ApplyPlacement(root, description);
    // The same object can stand in two tables: the template's own, and here that of the file
    // holding the instance.
    KeepSlot(description, root, scope);
    AddComponents(root, description, scope);
    // Queued after the template's fields, so an override is read last and wins. The instance's own
    // children are not made yet, so override paths see only what the template built.
    AddOverrides(root, description, scope);
    return root;
}

void ObjectBuilder::ApplyPlacement(SceneObject& object, const ObjectDescription& description) {
    if (description.tag) object.SetTag(*description.tag);
    if (description.active) object.SetActive(*description.active);
    if (description.position) object.SetLocalPosition(*description.position);
    if (description.rotation) object.SetLocalEulerAngles(*description.rotation);
    if (description.scale) object.SetLocalScale(*description.scale);
}

void ObjectBuilder::AddComponents(SceneObject& object, const ObjectDescription& description, const Scope& scope) {
    for (const ComponentDescription& entry : description.components) {
        std::unique_ptr<Reflected> made = entry.type->create();
        auto* component = dynamic_cast<Component*>(made.get());
        if (!component) Fail(scope, object.name(), entry.where + ".type", "'" + entry.type->name + "' is not a component type");
        // Ownership moves only after the cast succeeded; until then `made` frees the object if
        // Fail throws.
        made.release();
        object.Attach(std::unique_ptr<Component>(component));
        if (entry.enabled) component->SetEnabled(*entry.enabled);
        // The entry points into the description and the scope, so both must stay in place until
        // ApplyFields has run.
        if (!entry.fields.empty()) pending_.push_back({component, &entry.fields, &scope, object.name()});
    }
}

// The scope is that of the file holding the instance, so references in override values use its
// slots, not the template's.
void ObjectBuilder::AddOverrides(SceneObject& root, const ObjectDescription& description, const Scope& scope) {
    for (const OverrideDescription& entry : description.overrides) {
        SceneObject* target = entry.path.empty() ? &root : root.FindChild(entry.path);
        if (!target) Fail(scope, root.name(), entry.where + ".path", "the template has no object at '" + entry.path + "'");
        Component* component = nullptr;
        // Types must match exactly, and the first of several equal components is taken. A null
        // type matches none and ends in the error below.
        for (const auto& c : target->components())
            if (entry.type && c->typeInfo() == entry.type) {
                component = c.get();
                break;
            }
        if (!component)
            Fail(scope, root.name(), entry.where + ".component",
                 "the object '" + target->name() + "' of the template has no component '" + entry.typeName + "'");
        pending_.push_back({component, &entry.fields, &scope, target->name()});
    }
}

void ObjectBuilder::ApplyFields() {
    for (const PendingFields& pending : pending_) {
        ScopeContext context(*pending.scope);
        context.file = pending.scope->file;
        context.objectName = pending.objectName;
        context.resources = &engine_.resources();
        for (const FieldValue& value : *pending.fields) {
            // Set for each value so that an error raised while reading names the right field.
            context.field = value.key;
            value.field->read(static_cast<Reflected*>(pending.component), value.value, context);
        }
    }
    pending_.clear();
}

}  // namespace engine

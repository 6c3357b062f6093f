#include "ObjectBuilder.h"

#include <cassert>

#include "engine/ComponentIndex.h"
#include "engine/DataError.h"
#include "engine/Engine.h"
#include "engine/FieldTraits.h"
#include "engine/SceneObject.h"
#include "engine/TypeRegistry.h"

namespace engine {

// Reads fields of one file after another. References were compiled to slots of the file's
// objects (DescriptionCompiler), and every object is made before any field is read, so a
// reference is one load from the scope's table; a path below it, into a template instance,
// is one more, once the first build found where it leads.
class ObjectBuilder::ScopeContext : public ReadContext {
public:
    explicit ScopeContext(const ObjectBuilder& builder) : builder_(builder) {}
    void SetScope(const Scope& scope) { scope_ = &scope; }

    SceneObject* ResolveObject(const DataValue& reference) const override {
        if (reference.IsNull()) return nullptr;
        if (!reference.IsReference()) Fail("expected an object id or null, found " + std::string(reference.KindName()));
        const auto slot = static_cast<std::size_t>(reference.ReferenceSlot());
        SceneObject* object = scope_->slots[slot].object;
        assert(object && "every object of the file is made before its fields are read");
        const std::string& path = reference.ReferencePath();
        if (path.empty()) return object;
        const auto number = static_cast<std::size_t>(reference.ReferencePathNumber());
        assert(number < scope_->description->referencePaths.size());
        std::string twice;
        SceneObject* target =
            builder_.FollowPath(scope_->slots[slot].place, path, scope_->description->referencePaths[number], twice);
        if (!target && !twice.empty())
            Fail("refers to '" + path + "' below object id " + std::to_string(reference.ReferenceId()) +
                 ", where two objects are called '" + twice + "': give them different names");
        if (!target)
            Fail("refers to '" + path + "' below object id " + std::to_string(reference.ReferenceId()) +
                 ", which does not exist");
        return target;
    }

private:
    const ObjectBuilder& builder_;
    const Scope* scope_ = nullptr;
};

ObjectBuilder::ObjectBuilder(Engine& engine, Scene& scene, std::string displayFile,
                             ResourceStore::NestedLoads* loads)
    : engine_(engine),
      scene_(scene),
      displayFile_(std::move(displayFile)),
      edition_(engine.resources().templateEdition_),
      loads_(loads) {}

void ObjectBuilder::Fail(const Scope& scope, const std::string& object, const std::string& field,
                         const std::string& problem) const {
    throw DataError(*scope.file, object, field, problem);
}

ObjectBuilder::Scope& ObjectBuilder::OpenScope(const std::string& file, const FileDescription& description) {
    return scopes_.emplace_back(
        Scope{&file, &description, std::vector<Slot>(static_cast<std::size_t>(description.slots))});
}

void ObjectBuilder::BuildScene(const FileDescription& file) {
    Scope& scope = OpenScope(displayFile_, file);
    try {
        for (const ObjectDescription& object : file.objects) CreateTree(object, nullptr, scope);
        ApplyFields();
    } catch (...) {
        DestroyCreated();
        throw;
    }
}

SceneObject& ObjectBuilder::BuildTemplate(const ObjectTemplate& objectTemplate, SceneObject* parent) {
    Scope& scope = OpenScope(displayFile_, objectTemplate.description());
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

void ObjectBuilder::KeepSlot(const ObjectDescription& description, SceneObject& object, std::size_t place,
                             Scope& scope) {
    if (description.slot >= 0) scope.slots[static_cast<std::size_t>(description.slot)] = {&object, place};
}

SceneObject& ObjectBuilder::CreateTree(const ObjectDescription& description, SceneObject* parent, Scope& scope) {
    // Shared by every builder of the store: a template loaded during a build nests in it.
    int& depth = engine_.resources().objectDepth_;
    if (depth >= kMaxObjectDepth)
        Fail(scope, description.name, "children",
             "objects nest deeper than " + std::to_string(kMaxObjectDepth) + " levels");
    ++depth;
    struct Leave {
        int& depth;
        ~Leave() { --depth; }
    } leave{depth};

    SceneObject* object = nullptr;
    if (!description.templatePath.empty()) {
        object = &CreateTemplateInstance(description, parent, scope);
    } else {
        object = &scene_.CreateObject(description.name, parent);
        created_.emplace_back(object);
        ApplyPlacement(*object, description);
        KeepSlot(description, *object, created_.size() - 1, scope);
        AddComponents(*object, description, scope);
    }
    for (const ObjectDescription& child : description.children) CreateTree(child, object, scope);
    return *object;
}

SceneObject& ObjectBuilder::CreateTemplateInstance(const ObjectDescription& description, SceneObject* parent,
                                                   Scope& scope) {
    // The store keeps a template for the engine's life and a hot reload changes it in place,
    // so the one the first build found stays the one to copy.
    ResourceStore& resources = engine_.resources();
    bool loadedHere = false;
    if (!description.nested) {
        ReadContext context;
        context.file = *scope.file;
        context.objectName = description.name;
        context.field = "template";
        context.resources = &resources;
        if (loads_) {
            const std::size_t before = loads_->size();
            description.nested = resources.LoadNested(description.templatePath, &context, *loads_);
            loadedHere = loads_->size() > before;
        } else {
            description.nested = resources.LoadTemplate(description.templatePath, &context);
        }
    }
    const ObjectTemplate& nested = *description.nested;

    // The template's own ids live in a scope of their own. One loaded for this instance is
    // checked by it: its messages name its file, as the off-scene check's would, and while it
    // is built its path counts as being loaded, so that an instance of it inside it is
    // refused as the template containing itself.
    Scope& inner =
        OpenScope(loadedHere ? nested.description().display : nested.resourcePath(), nested.description());
    struct Loading {
        std::set<std::string, std::less<>>* loading;
        const std::string& path;
        ~Loading() {
            if (loading) loading->erase(path);
        }
    } loading{loadedHere ? &resources.loading_ : nullptr, nested.resourcePath()};
    if (loadedHere) resources.loading_.insert(nested.resourcePath());
    const std::size_t rootPlace = created_.size();
    SceneObject& root = CreateTree(nested.description().objects.front(), parent, inner);
    if (description.named) root.SetName(description.name);
    ApplyPlacement(root, description);
    KeepSlot(description, root, rootPlace, scope);
    AddComponents(root, description, scope);
    AddOverrides(root, rootPlace, description, scope);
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
        // The compiler let only registered component types through, and a component type's
        // maker makes that type.
        assert(entry.type->kind == TypeInfo::Kind::Component);
        std::unique_ptr<Component> made(static_cast<Component*>(entry.type->create().release()));
        Component* component = made.get();
        if (entry.indexSlots) {
            object.Attach(std::move(made), *entry.type, *entry.indexSlots);
        } else {
            object.Attach(std::move(made));
            entry.indexSlots = &ComponentIndex::SlotsOf(*component);
        }
        if (entry.enabled) component->SetEnabled(*entry.enabled);
        if (!entry.fields.empty()) pending_.push_back({component, &entry.fields, &scope, object.name()});
    }
}

int ObjectBuilder::PlaceAfter(std::size_t from, const SceneObject& object) const {
    for (std::size_t place = from; place < created_.size(); ++place)
        if (created_[place].Get() == &object) return static_cast<int>(place - from);
    return -1;
}

namespace {
// The first step of `path` below `start` that two children match by name, or empty. A path
// that could mean either once led to the first, so a copied object left with its original's
// name took the other's overrides without a word.
std::string NameGivenTwice(const SceneObject& start, std::string_view path) {
    const SceneObject* current = &start;
    while (!path.empty() && current) {
        const std::size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const SceneObject* next = nullptr;
        for (const SceneObject* child : current->children())
            if (child->name() == part) {
                if (next) return std::string(part);
                next = child;
            }
        current = next;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return {};
}
}  // namespace

SceneObject* ObjectBuilder::FollowPath(std::size_t from, const std::string& path, ResolvedPath& resolved,
                                       std::string& twice) const {
    // A description builds the same objects in the same order every time; should that ever
    // not hold, the path is followed by name again rather than to a wrong place.
    const std::size_t place = from + static_cast<std::size_t>(resolved.object);
    if (resolved.object >= 0 && resolved.edition == edition_ && place < created_.size()) return created_[place].Get();
    SceneObject* start = created_[from].Get();
    twice = NameGivenTwice(*start, path);
    if (!twice.empty()) return nullptr;
    SceneObject* target = path.empty() ? start : start->FindChild(path);
    if (target) {
        resolved.object = PlaceAfter(from, *target);
        resolved.component = -1;
        resolved.edition = edition_;
    }
    return target;
}

void ObjectBuilder::AddOverrides(SceneObject& root, std::size_t rootPlace, const ObjectDescription& description,
                                 const Scope& scope) {
    for (const OverrideDescription& entry : description.overrides) {
        ResolvedPath& resolved = entry.resolved;
        const bool known = resolved.object >= 0 && resolved.edition == edition_ && resolved.component >= 0;
        std::string twice;
        SceneObject* target = FollowPath(rootPlace, entry.path, resolved, twice);
        if (!target && !twice.empty())
            Fail(scope, root.name(), entry.where + ".path",
                 "two objects of the template are called '" + twice + "', so the path '" + entry.path +
                     "' could mean either: give them different names");
        if (!target) Fail(scope, root.name(), entry.where + ".path", "the template has no object at '" + entry.path + "'");
        Component* component = nullptr;
        const auto& components = target->components();
        const auto at = static_cast<std::size_t>(resolved.component);
        if (known && at < components.size() && components[at]->typeInfo() == entry.type) {
            component = components[at].get();
        } else {
            for (std::size_t i = 0; i < components.size(); ++i)
                if (entry.type && components[i]->typeInfo() == entry.type) {
                    component = components[i].get();
                    if (resolved.object >= 0) resolved.component = static_cast<int>(i);
                    break;
                }
        }
        if (!component)
            Fail(scope, root.name(), entry.where + ".component",
                 "the object '" + target->name() + "' of the template has no component '" + entry.typeName + "'");
        pending_.push_back({component, &entry.fields, &scope, target->name()});
    }
}

void ObjectBuilder::ApplyFields() {
    // One context for all: its strings keep their room from one component to the next.
    ScopeContext context(*this);
    context.resources = &engine_.resources();
    for (const PendingFields& pending : pending_) {
        context.SetScope(*pending.scope);
        context.file = *pending.scope->file;
        context.objectName = pending.objectName;
        for (const FieldValue& value : *pending.fields) {
            context.field = value.key;
            value.field->read(static_cast<Reflected*>(pending.component), value.value, context);
        }
    }
    pending_.clear();
}

}  // namespace engine

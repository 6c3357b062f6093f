#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "ObjectDescription.h"
#include "engine/FieldContext.h"
#include "engine/Handle.h"
#include "engine/SceneObject.h"
#include "engine/ObjectTemplate.h"
#include "engine/ResourceStore.h"

namespace engine {

class Component;
class Engine;
class Scene;
class SceneObject;

// Turns the compiled description of a scene or template file into scene objects. Objects are
// made first and their fields read afterwards, so a field may refer to any object of its
// file. Every problem raises a DataError naming file, object and field; whatever was built
// is then destroyed again before the error leaves, so nothing half-loaded stays.
//
// The first build of a description finds its nested templates, the targets of its paths and
// the index slots of its components' types, and keeps them in the description (see
// ObjectDescription.h); a later build takes them from there, by place in its creation order.
class ObjectBuilder {
public:
    // Objects below objects, counting the objects of nested template instances and of the
    // templates a build loads on the way, since all of them are built by recursion.
    static constexpr int kMaxObjectDepth = 256;

    // With `loads`, the build is a template's first copy (ResourceStore::LoadWithFirstCopy):
    // the templates its instances nest that are not loaded yet are loaded into `loads` without
    // an off-scene check, their first instance here being that check. Their messages name
    // their files, and an instance of such a template inside itself is refused by name.
    ObjectBuilder(Engine& engine, Scene& scene, std::string displayFile,
                  ResourceStore::NestedLoads* loads = nullptr);

    // The scene's root objects, in order.
    void BuildScene(const FileDescription& file);
    // The template's root under `parent`; the caller opens and closes the scene's batch.
    SceneObject& BuildTemplate(const ObjectTemplate& objectTemplate, SceneObject* parent);

private:
    // One file being built: a scene or template, or a template instance inside it. Its
    // objects with an id are kept by slot, which is what the file's references name, with
    // their places in the build's creation order.
    struct Slot {
        SceneObject* object = nullptr;
        std::size_t place = 0;
    };
    struct Scope {
        const std::string* file;
        const FileDescription* description;
        std::vector<Slot> slots;
    };
    struct PendingFields {
        Component* component;
        const std::vector<FieldValue>* fields;
        const Scope* scope;
        std::string objectName;
    };
    class ScopeContext;

    Scope& OpenScope(const std::string& file, const FileDescription& description);
    SceneObject& CreateTree(const ObjectDescription& description, SceneObject* parent, Scope& scope);
    SceneObject& CreateTemplateInstance(const ObjectDescription& description, SceneObject* parent, Scope& scope);
    void ApplyPlacement(SceneObject& object, const ObjectDescription& description);
    void DestroyCreated();
    void AddComponents(SceneObject& object, const ObjectDescription& description, const Scope& scope);
    void AddOverrides(SceneObject& root, std::size_t rootPlace, const ObjectDescription& description,
                      const Scope& scope);
    void KeepSlot(const ObjectDescription& description, SceneObject& object, std::size_t place, Scope& scope);
    // The object `path` leads to below the object at `from` in the creation order, found by
    // name the first time and by place after that; null when there is none.
    // Null also when a step of the path matches two children: `twice` is then that name.
    SceneObject* FollowPath(std::size_t from, const std::string& path, ResolvedPath& resolved,
                            std::string& twice) const;
    // The place of `object`, made by this build at `from` or after it; -1 when it was not.
    int PlaceAfter(std::size_t from, const SceneObject& object) const;
    void ApplyFields();
    [[noreturn]] void Fail(const Scope& scope, const std::string& object, const std::string& field,
                           const std::string& problem) const;

    Engine& engine_;
    Scene& scene_;
    std::string displayFile_;
    std::uint64_t edition_;  // the store's template edition, for what the description keeps
    ResourceStore::NestedLoads* loads_;
    std::deque<Scope> scopes_;
    std::vector<PendingFields> pending_;
    // Every object made, in creation order; destroyed again when building fails.
    std::vector<Handle<SceneObject>> created_;
};

}  // namespace engine

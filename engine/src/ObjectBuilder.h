#pragma once

#include <deque>
#include <string>
#include <vector>

#include "ObjectDescription.h"
#include "engine/FieldContext.h"
#include "engine/Handle.h"
#include "engine/SceneObject.h"
#include "engine/ObjectTemplate.h"

namespace engine {

class Component;
class Engine;
class Scene;
class SceneObject;

// Turns the compiled description of a scene or template file into scene objects. Objects are
// made first and their fields read afterwards, so a field may refer to any object of its
// file. Every problem raises a DataError naming file, object and field; whatever was built
// is then destroyed again before the error leaves, so nothing half-loaded stays.
class ObjectBuilder {
public:
    // Objects below objects, counting the objects of nested template instances and of the
    // templates a build loads on the way, since all of them are built by recursion.
    static constexpr int kMaxObjectDepth = 256;

    ObjectBuilder(Engine& engine, Scene& scene, std::string displayFile);

    // The scene's root objects, in order.
    void BuildScene(const FileDescription& file);
    // The template's root under `parent`; the caller opens and closes the scene's batch.
    SceneObject& BuildTemplate(const ObjectTemplate& objectTemplate, SceneObject* parent);

private:
    // One file being built: a scene or template, or a template instance inside it. Its
    // objects with an id are kept by slot, which is what the file's references name.
    struct Scope {
        std::string file;
        std::vector<SceneObject*> objects;
    };
    struct PendingFields {
        Component* component;
        const std::vector<FieldValue>* fields;
        const Scope* scope;
        std::string objectName;
    };
    class ScopeContext;

    SceneObject& CreateTree(const ObjectDescription& description, SceneObject* parent, Scope& scope);
    SceneObject& CreateTemplateInstance(const ObjectDescription& description, SceneObject* parent, Scope& scope);
    void ApplyPlacement(SceneObject& object, const ObjectDescription& description);
    void DestroyCreated();
    void AddComponents(SceneObject& object, const ObjectDescription& description, const Scope& scope);
    void AddOverrides(SceneObject& root, const ObjectDescription& description, const Scope& scope);
    void KeepSlot(const ObjectDescription& description, SceneObject& object, Scope& scope);
    void ApplyFields();
    [[noreturn]] void Fail(const Scope& scope, const std::string& object, const std::string& field,
                           const std::string& problem) const;

    Engine& engine_;
    Scene& scene_;
    std::deque<Scope> scopes_;
    std::vector<PendingFields> pending_;
    std::vector<Handle<SceneObject>> created_;  // destroyed again when building fails
};

}  // namespace engine

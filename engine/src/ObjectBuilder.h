#pragma once

#include <deque>
#include <nlohmann/json.hpp>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/FieldContext.h"
#include "engine/Handle.h"
#include "engine/SceneObject.h"
#include "engine/ObjectTemplate.h"

namespace engine {

class Component;
class Engine;
class Scene;
class SceneObject;

// Turns the object descriptions of a scene or template file into scene objects. Objects are
// made first and their fields read afterwards, so a field may refer to any object of its
// file. Every problem raises a DataError naming file, object and field; whatever was built
// is then destroyed again before the error leaves, so nothing half-loaded stays.
class ObjectBuilder {
public:
    // Objects below objects, counting the objects of nested template instances and of the
    // templates a build loads on the way, since all of them are built by recursion.
    static constexpr int kMaxObjectDepth = 256;

    ObjectBuilder(Engine& engine, Scene& scene, std::string displayFile);

    // {"objects": [ ... ]}: the scene's root objects, in order.
    void BuildSceneFile(const nlohmann::json& file);
    // The template's root under `parent`; the caller opens and closes the scene's batch.
    SceneObject& BuildTemplate(const ObjectTemplate& objectTemplate, SceneObject* parent);

private:
    struct Scope {
        std::string file;
        std::unordered_map<long long, SceneObject*> ids;
    };
    struct PendingFields {
        Component* component;
        const nlohmann::json* fields;
        const Scope* scope;
        std::string objectName;
        std::string where;  // "components[1].fields" or "overrides[0].fields"
    };
    class ScopeContext;

    SceneObject& CreateTree(const nlohmann::json& description, SceneObject* parent, Scope& scope, const std::string& where);
    SceneObject& CreateTemplateInstance(const nlohmann::json& description, SceneObject* parent, Scope& scope,
                                        const std::string& objectName);
    void ApplyPlacement(SceneObject& object, const nlohmann::json& description, const Scope& scope);
    void DestroyCreated();
    void AddComponents(SceneObject& object, const nlohmann::json& description, const Scope& scope);
    void AddOverrides(SceneObject& root, const nlohmann::json& description, const Scope& scope);
    void RegisterId(const nlohmann::json& description, SceneObject& object, Scope& scope);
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

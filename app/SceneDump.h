#pragma once

#include <nlohmann/json.hpp>

namespace engine {
class Scene;
class SceneObject;
}  // namespace engine

// The state of every object of a scene, in hierarchy order, for the trace's dump records:
// placement local and world, activity, and every registered field of every component, with
// references written as the target's path (null when empty or destroyed).
class SceneDump {
public:
    static nlohmann::ordered_json Objects(const engine::Scene& scene);

private:
    static void AddObject(const engine::SceneObject& object, nlohmann::ordered_json& list);
};

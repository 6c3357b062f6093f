#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "designer/TrackModel.h"
#include "engine/EngineSystem.h"
#include "engine/Handle.h"

namespace engine {
class BoxCollider;
class SceneObject;
}  // namespace engine

// Writes down, after every physics tick, where the player is and where each watched collider
// is: the boxes the contact system has just tested, so a survey sees exactly what a contact
// would. It runs after the contact system. A box is written only when it changed, so a long
// track of still gates costs one box each.
class TrackRecorder : public engine::EngineSystem {
public:
    TrackRecorder(engine::Engine& engine, engine::SceneObject& player,
                  std::vector<engine::Handle<engine::BoxCollider>> watched);

    int order() const override { return 1000; }
    void AfterPhysicsTick() override;

    const std::vector<glm::vec3>& playerPositions() const { return playerPositions_; }
    // For each watched collider, its boxes from the ticks where they changed (a collider
    // that is gone keeps its last box).
    std::vector<std::vector<TimedBounds>>& boxes() { return boxes_; }

private:
    engine::Handle<engine::SceneObject> player_;
    std::vector<engine::Handle<engine::BoxCollider>> watched_;
    std::vector<glm::vec3> playerPositions_;
    std::vector<std::vector<TimedBounds>> boxes_;
};

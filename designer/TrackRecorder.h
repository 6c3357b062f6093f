#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "designer/TrackModel.h"
#include "engine/Behaviour.h"
#include "engine/Handle.h"

namespace engine {
class BoxCollider;
class SceneObject;
}  // namespace engine

// Writes down, at every physics tick, where the player is and where each watched collider
// is. Made after everything else in the scene, it ticks after every other behaviour, so the
// boxes it reads are the ones the contact system tests at the end of the same tick (what
// moves an obstacle between ticks, a tween or a turn, moves it in a frame or physics tick
// before). A box is written only when it changed: a long track of still gates costs one each.
// After the first tick only the things near the player are read (those within kAhead in front
// of it and kBehind behind it where they started), so a long track costs what its stretch
// around the player costs, not its whole length every tick.
class TrackRecorder : public engine::Behaviour {
public:
    void Watch(engine::SceneObject& player, std::vector<engine::Handle<engine::BoxCollider>> watched);
    void OnPhysicsTick() override;

    static constexpr float kAhead = 30.0f;
    static constexpr float kBehind = 15.0f;

    const std::vector<glm::vec3>& playerPositions() const { return playerPositions_; }
    // For each watched collider, its boxes from the ticks where they changed (a collider
    // that is gone keeps its last box).
    std::vector<std::vector<TimedBounds>>& boxes() { return boxes_; }

private:
    engine::Handle<engine::SceneObject> player_;
    std::vector<engine::Handle<engine::BoxCollider>> watched_;
    std::vector<glm::vec3> playerPositions_;
    std::vector<std::vector<TimedBounds>> boxes_;
    std::vector<std::size_t> byStart_;  // watched, in the order of where they start along z
    std::vector<float> start_, end_;     // their z range at the first tick
    std::size_t ahead_ = 0;              // byStart_ up to here start before the window's end
};

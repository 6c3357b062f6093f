#include "ShippedLevelWalk.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/SceneObject.h"
#include "engine/render/MeshDrawer.h"

namespace {

struct Ground {
    const engine::SceneObject* object;
    engine::Bounds box;
};

// Flat, wide bodies: the track, the arena and anything else the player stands on or looks at.
void CollectGrounds(const engine::SceneObject& object, std::vector<Ground>& out) {
    if (!object.activeInHierarchy()) return;
    if (const auto* drawer = object.FindComponent<engine::MeshDrawer>()) {
        const engine::Bounds box = drawer->worldBounds();
        const glm::vec3 size = box.max - box.min;
        if (size.y < 0.5f && size.x * size.z > 20.0f) out.push_back({&object, box});
    }
    for (const engine::SceneObject* child : object.children()) CollectGrounds(*child, out);
}

// Two grounds whose top faces lie in one plane where they overlap flicker into each other
// (the track through the arena at the finish): every shipped level keeps them apart.
TEST(GroundPlanesTest, NoTwoGroundsOfAShippedLevelShareAPlane) {
    ForEachShippedLevel("ground-planes", [](engine::Engine& engine, std::size_t level) {
        std::vector<Ground> grounds;
        for (const engine::SceneObject* root : engine.scene().roots()) CollectGrounds(*root, grounds);
        EXPECT_GE(grounds.size(), 2u) << "level index " << level;
        for (std::size_t a = 0; a < grounds.size(); ++a)
            for (std::size_t b = a + 1; b < grounds.size(); ++b) {
                const engine::Bounds& p = grounds[a].box;
                const engine::Bounds& q = grounds[b].box;
                const bool overlap = p.min.x < q.max.x && q.min.x < p.max.x && p.min.z < q.max.z && q.min.z < p.max.z;
                if (!overlap) continue;
                EXPECT_GT(std::abs(p.max.y - q.max.y), 0.01f)
                    << "level index " << level << ": " << grounds[a].object->Path() << " and "
                    << grounds[b].object->Path() << " share the plane y = " << p.max.y;
            }
    });
}

}  // namespace

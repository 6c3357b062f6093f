/*
 * Checks the world-space boxes that colliders and mesh drawers report for objects placed under
 * scaled, turned and moved parents. The first test builds a parent and child per case and compares
 * centre and size with worked-out values. The second reads a box once, changes something in the
 * chain and reads it again, so a stale kept box would show up.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/EngineFixture.h"
#include "engine/EulerAngles.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshDrawer.h"

namespace {

// Compares axis by axis within 1e-4, since turned boxes carry rounding from sines and cosines.
void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, const char* what) {
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(actual[i], expected[i], 1e-4f) << what << " axis " << i;
}

TEST_F(EngineTest, WorldBoundsFollowTheWholeTransformChain) {
    struct Case {
        const char* name;
        glm::vec3 parentScale, parentEuler, childPosition;
        // The world box stays aligned to the axes, so a turn changes its size. A quarter turn
        // about y swaps x and z: (2, 1, 1) becomes (1, 1, 2). At 45 degrees both sides add up: (2
        // + 1) * 0.7071 = 2.1213. A parent scale of 2 also doubles the child's offset, from x = 1
        // to 2.
        glm::vec3 expectedCenter, expectedSize;
    };
    // A box centred at (0, 0.5, 0) of size (2, 1, 1) on the child.
    const Case cases[] = {
        {"plain", {1, 1, 1}, {0, 0, 0}, {3, 0, 0}, {3, 0.5f, 0}, {2, 1, 1}},
        {"scaled parent", {2, 1, 1}, {0, 0, 0}, {1, 0, 0}, {2, 0.5f, 0}, {4, 1, 1}},
        {"quarter turn about y", {1, 1, 1}, {0, 90, 0}, {0, 0, 0}, {0, 0.5f, 0}, {1, 1, 2}},
        {"eighth turn grows the box", {1, 1, 1}, {0, 45, 0}, {0, 0, 0}, {0, 0.5f, 0}, {2.1213f, 1, 2.1213f}},
    };
    for (const Case& c : cases) {
        engine::SceneObject& parent = scene().CreateObject("Parent");
        parent.SetLocalScale(c.parentScale);
        parent.SetLocalEulerAngles(c.parentEuler);
        engine::SceneObject& child = scene().CreateObject("Child", &parent);
        child.SetLocalPosition(c.childPosition);
        auto& box = child.CreateComponent<engine::BoxCollider>();
        box.center = {0, 0.5f, 0};
        box.size = {2, 1, 1};
        auto& mesh = child.CreateComponent<engine::MeshDrawer>();
        // The drawer gets the same local box as the collider, so one expected pair serves both.
        mesh.boundsCenter = box.center;
        mesh.boundsSize = box.size;
        for (const engine::Bounds& bounds : {box.worldBounds(), mesh.worldBounds()}) {
            ExpectNear(bounds.center(), c.expectedCenter, c.name);
            ExpectNear(bounds.size(), c.expectedSize, c.name);
        }
        scene().Destroy(parent);
    }
}

// The world box is kept between reads; it must still follow every kind of change above it.
TEST_F(EngineTest, KeptWorldBoundsFollowChangesAfterTheyWereRead) {
    struct Case {
        const char* name;
        std::function<void(engine::SceneObject& grandparent, engine::SceneObject& parent,
                           engine::SceneObject& child, engine::BoxCollider& box)>
            change;
        glm::vec3 expectedCenter, expectedSize;
    };
    // The child starts at world (1, 3, 0) with a unit box. Turning the parent 90 degrees about z
    // swings the offset (1, 0, 0) to (0, 1, 0), hence (0, 4, 0). Moving to the root keeps the
    // local position, so the grandparent's 3 in y drops out.
    const Case cases[] = {
        {"grandparent moved", [](auto& g, auto&, auto&, auto&) { g.SetLocalPosition({0, 0, 5}); }, {1, 0, 5}, {1, 1, 1}},
        {"parent scaled", [](auto&, auto& p, auto&, auto&) { p.SetLocalScale({2, 2, 2}); }, {2, 3, 0}, {2, 2, 2}},
        {"parent turned", [](auto&, auto& p, auto&, auto&) { p.SetLocalEulerAngles({0, 0, 90}); }, {0, 4, 0}, {1, 1, 1}},
        {"child moved to the root", [](auto&, auto&, auto& c, auto&) { c.SetParent(nullptr, false); }, {1, 0, 0}, {1, 1, 1}},
        {"box widened", [](auto&, auto&, auto&, auto& b) { b.size = {3, 1, 1}; }, {1, 3, 0}, {3, 1, 1}},
    };
    for (const Case& c : cases) {
        engine::SceneObject& grandparent = scene().CreateObject("Grandparent");
        grandparent.SetLocalPosition({0, 3, 0});
        engine::SceneObject& parent = scene().CreateObject("Parent", &grandparent);
        engine::SceneObject& child = scene().CreateObject("Child", &parent);
        child.SetLocalPosition({1, 0, 0});
        auto& box = child.CreateComponent<engine::BoxCollider>();
        // This read is what makes the box kept; without it the later reads would be first reads
        // and prove nothing.
        ExpectNear(box.worldBounds().center(), {1, 3, 0}, c.name);
        c.change(grandparent, parent, child, box);
        ExpectNear(box.worldBounds().center(), c.expectedCenter, c.name);
        ExpectNear(box.worldBounds().size(), c.expectedSize, c.name);
        // One case leaves the child at the root, outside the grandparent's branch, so it is
        // destroyed separately.
        scene().Destroy(child);
        scene().Destroy(grandparent);
    }
}

}  // namespace

#include <gtest/gtest.h>

#include "engine/EngineFixture.h"
#include "engine/EulerAngles.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshDrawer.h"

namespace {

void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, const char* what) {
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(actual[i], expected[i], 1e-4f) << what << " axis " << i;
}

TEST_F(EngineTest, WorldBoundsFollowTheWholeTransformChain) {
    struct Case {
        const char* name;
        glm::vec3 parentScale, parentEuler, childPosition;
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
        mesh.boundsCenter = box.center;
        mesh.boundsSize = box.size;
        for (const engine::Bounds& bounds : {box.worldBounds(), mesh.worldBounds()}) {
            ExpectNear(bounds.center(), c.expectedCenter, c.name);
            ExpectNear(bounds.size(), c.expectedSize, c.name);
        }
        scene().Destroy(parent);
    }
}

}  // namespace

#include <gtest/gtest.h>

#include <functional>

#include "UiFixture.h"
#include "engine/Scene.h"
#include "engine/input/Input.h"
#include "engine/ui/UIRect.h"

namespace {

TEST_F(UiTest, RectanglesLayOutInsideTheirParents) {
    struct Case {
        const char* path;
        glm::vec2 min, size, pivotPoint;
    };
    // The screen is 720 by 1280; the panel is stretched to it less 20 on every side.
    const Case cases[] = {
        {"Canvas/Panel", {20, 20}, {680, 1240}, {360, 640}},
        {"Canvas/Panel/Bar", {210, 1150}, {300, 100}, {360, 1250}},
        {"Canvas/Panel/Strip", {190, 20}, {350, 50}, {190, 20}},
    };
    for (const Case& c : cases) {
        const auto& rect = Find<engine::UIRect>(c.path);
        const engine::PixelRect area = rect.rect();
        EXPECT_EQ(area.min, c.min) << c.path;
        EXPECT_EQ(area.size, c.size) << c.path;
        // The object stands at its pivot point, in screen pixels.
        EXPECT_EQ(glm::vec2(rect.object().position()), c.pivotPoint) << c.path;
    }
    // Between anchors that are apart, the stored size is what the element adds to their span.
    EXPECT_EQ(Find<engine::UIRect>("Canvas/Panel/Strip").relativeSize, glm::vec2(10, 50));
}

TEST_F(UiTest, LayoutFollowsTheScreenAndTheAnchoredPosition) {
    engine().System<engine::Input>().SetScreenSize({1080, 1920});
    auto& bar = Find<engine::UIRect>("Canvas/Panel/Bar");
    bar.anchorOffset = {30, -10};
    engine().Step(1.0f / 30.0f);
    EXPECT_EQ(bar.rect().min, glm::vec2(420, 1790));
    EXPECT_EQ(glm::vec2(bar.object().position()), glm::vec2(570, 1890));
}

// Rectangles keep what they hang from between frames; every change around them must show.
TEST_F(UiTest, KeptLayoutFollowsChangesAroundARectangle) {
    struct Case {
        const char* name;
        std::function<void(engine::Scene& scene, engine::SceneObject& bar)> change;
        glm::vec2 expectedMin;
        // Under an object with no rectangle the position counts from that object's origin.
        bool standsAtItsPivot;
    };
    const Case cases[] = {
        {"moved under the canvas", [](auto& scene, auto& bar) { bar.SetParent(scene.FindByPath("Canvas"), false); },
         {210, 1170}, true},
        {"its parent's rectangle destroyed",
         [](auto& scene, auto& bar) { scene.Destroy(*bar.parent()->template FindComponent<engine::UIRect>()); },
         {210, 1170}, false},
        {"moved under an object with no rectangle",
         [](auto& scene, auto& bar) { bar.SetParent(scene.FindByPath("Canvas/Panel/Restart"), false); },
         {210, 1170}, false},
        {"that object given a rectangle",
         [](auto& scene, auto& bar) {
             engine::SceneObject& restart = *scene.FindByPath("Canvas/Panel/Restart");
             bar.SetParent(&restart, false);
             scene.engine().Step(1.0f / 30.0f);
             restart.CreateComponent<engine::UIRect>();
         },
         {210, 580}, true},
    };
    for (const Case& c : cases) {
        engine().LoadScene("UiMenu");
        engine().Step(1.0f / 30.0f);
        auto& bar = Find<engine::UIRect>("Canvas/Panel/Bar");
        c.change(scene(), bar.object());
        engine().Step(1.0f / 30.0f);
        EXPECT_EQ(bar.rect().min, c.expectedMin) << c.name;
        if (c.standsAtItsPivot) {
            EXPECT_EQ(glm::vec2(bar.object().position()), c.expectedMin + glm::vec2(150, 100)) << c.name;
        }
    }
}

}  // namespace

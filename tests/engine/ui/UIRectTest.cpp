#include <gtest/gtest.h>

#include "UiFixture.h"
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

}  // namespace

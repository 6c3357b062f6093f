/*
 * Runs liquid bars in a stepped engine and checks both their fields and the values that reach the
 * shader. MakeBar builds a bar from a Setup, each step moves the shown fill towards its target,
 * and the tests read the outcome back from the bar's material. A full bar may go through a
 * dissolve transition, which has to leave fill, target and shader values cleared. The last test
 * drives two bars through the example component.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "UIFixture.h"
#include "engine/render/Material.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIRect.h"
#include "ui/LiquidBar.h"
#include "ui/LiquidBarExemple.h"

class LiquidBarTest : public UITest {
protected:
    // The defaults describe an empty bar that does not move, so a test names just the values it
    // depends on.
    struct Setup {
        bool automatic = false;
        float smoothness = 0.0f;
        float target = 0.0f;
        float current = 0.0f;
        bool spherize = false;
        glm::vec2 size{300.0f, 100.0f};
    };

    // A bar on an object with an image and a layout rectangle, making its own material.
    LiquidBar& MakeBar(const Setup& setup) {
        // The fields are filled in before the batch ends, and tests read the material straight
        // after this call without running a frame.
        scene().BeginBatch();
        engine::SceneObject& object = scene().CreateObject("Bar");
        object.CreateComponent<engine::UIRect>().relativeSize = setup.size;
        object.CreateComponent<engine::Image>();
        auto& bar = object.CreateComponent<LiquidBar>();
        bar.instanciatedMaterial = true;
        bar.automaticTransitionEffect = setup.automatic;
        bar.smoothness = setup.smoothness;
        bar.targetFillAmount = setup.target;
        bar.currentFillAmount = setup.current;
        bar.spherize = setup.spherize;
        bar.rotation = LiquidBar::Rotation::Up;
        scene().EndBatch();
        return bar;
    }
    // Reads through the bar's material, so the bar must already have one.
    static float Get(const LiquidBar& bar, const char* name) { return bar.material->GetFloat(name); }
};

TEST_F(LiquidBarTest, CreationGivesTheImageAMaterialOfTheBarShader) {
    LiquidBar& bar = MakeBar({});
    ASSERT_TRUE(bar.material);
    EXPECT_EQ(bar.material->shader().name(), LiquidBar::kShaderName);
    // Image and bar hold the same material, so what the bar sets is what the image draws with.
    EXPECT_EQ(bar.object().FindComponent<engine::Image>()->material, bar.material);
    EXPECT_FLOAT_EQ(Get(bar, "_Rotation"), 90.0f);
    EXPECT_FLOAT_EQ(Get(bar, "_InsideNoiseRoundFactor"), 50.0f);
}

// "_PixelSize" and "_Ratio" from the bar's size: spherize fixes the ratio, a zero size has none.
TEST_F(LiquidBarTest, RatioFollowsTheSize) {
    struct Case {
        bool spherize;
        glm::vec2 size;
        glm::vec4 pixelSize;
        glm::vec4 ratio;
    };
    // The ratio is the size divided by its own length: 300 / sqrt(300² + 100²) = 300 / 316.23 =
    // 0.9487. A zero size has length 0 and must give zeros instead of a division by it.
    const Case cases[] = {
        {false, {300, 100}, {300, 100, 0, 0}, {0.9486833f, 0.3162278f, 0, 0}},
        {true, {300, 100}, {300, 100, 0, 0}, {1, 1, 0, 0}},
        {false, {0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        Setup setup;
        setup.spherize = c.spherize;
        setup.size = c.size;
        LiquidBar& bar = MakeBar(setup);
        for (int i = 0; i < 4; ++i) {
            EXPECT_NEAR(bar.material->GetVector("_PixelSize")[i], c.pixelSize[i], 1e-4f) << c.spherize << " " << i;
            EXPECT_NEAR(bar.material->GetVector("_Ratio")[i], c.ratio[i], 1e-4f) << c.spherize << " " << i;
        }
    }
}

// The shown fill approaches the target by frame time x smoothness, clamped to one step.
TEST_F(LiquidBarTest, FillFollowsTheTarget) {
    struct Case {
        float smoothness;
        float fillAfterOneFrame;
        float movingAmount;  // from the values before the step
    };
    const float dt = 0.1f;
    // With smoothness 5, k = 0.1 x 5 = 0.5 and the fill becomes 0.2 + (0.8 - 0.2) x 0.5 = 0.5.
    // With 30, k would be 3 and overshoot without the clamp. The moving amount is equal in every
    // row because the gap before the step is 0.6 each time.
    const Case cases[] = {
        {0.0f, 0.2f, 6.0f},   // never moves
        {5.0f, 0.5f, 6.0f},   // half-way in one frame
        {30.0f, 0.8f, 6.0f},  // k clamped to 1: jumps to the target
    };
    for (const Case& c : cases) {
        // A new engine drops the previous case's bar, so each case steps a single one.
        MakeEngine();
        Setup setup;
        setup.smoothness = c.smoothness;
        setup.current = 0.2f;
        setup.target = 0.8f;
        LiquidBar& bar = MakeBar(setup);
        Steps(1, dt);
        EXPECT_NEAR(bar.currentFillAmount, c.fillAfterOneFrame, 1e-5f) << c.smoothness;
        EXPECT_NEAR(Get(bar, "_Amount"), c.fillAfterOneFrame, 1e-5f) << c.smoothness;
        EXPECT_NEAR(Get(bar, "_MovingAmount"), c.movingAmount, 1e-4f) << c.smoothness;
    }
}

// With the automatic effect a bar that fills up dissolves, shows 1 then 0, and ends empty.
TEST_F(LiquidBarTest, FullBarDissolvesAndEndsEmpty) {
    Setup setup;
    setup.automatic = true;
    // At 0.1 s a frame this gives k = 1, so the fill gets from 0 to the target in one step.
    setup.smoothness = 10.0f;
    setup.target = 1.0f;
    LiquidBar& bar = MakeBar(setup);
    // Both loops share this count, which ends the test with a failure instead of a hang if the
    // transition never starts or never stops.
    int frames = 0;
    while (!bar.onTransitionRunning() && frames++ < 200) Steps(1, 0.1f);
    ASSERT_TRUE(bar.onTransitionRunning());
    // The loop stops on the frame that raised the flag; one more frame lets the dissolve move off
    // 0.
    Steps(1, 0.1f);
    EXPECT_FLOAT_EQ(Get(bar, "_Amount"), 1.0f);
    EXPECT_GT(Get(bar, "_DissolveTransition"), 0.0f);

    while (bar.onTransitionRunning() && frames++ < 400) Steps(1, 0.1f);
    EXPECT_FALSE(bar.onTransitionRunning());
    EXPECT_FLOAT_EQ(bar.currentFillAmount, 0.0f);
    // The target has to be cleared with the fill, or the next step would take the bar straight
    // back to full.
    EXPECT_FLOAT_EQ(bar.targetFillAmount, 0.0f);
    EXPECT_FLOAT_EQ(Get(bar, "_DissolveTransition"), 0.0f);
    EXPECT_FLOAT_EQ(Get(bar, "_DissolveAmount"), 0.0f);
    // The emptied fill is looked for in the shader after a further frame.
    Steps(1, 0.1f);
    EXPECT_FLOAT_EQ(Get(bar, "_Amount"), 0.0f);
}

TEST_F(LiquidBarTest, WithoutTheEffectAFullBarStaysFull) {
    Setup setup;
    setup.smoothness = 10.0f;
    setup.current = 1.0f;
    setup.target = 1.0f;
    LiquidBar& bar = MakeBar(setup);
    // The bar starts full and on target, so with the effect off no frame may begin a transition.
    Steps(30, 0.1f);
    EXPECT_FALSE(bar.onTransitionRunning());
    EXPECT_FLOAT_EQ(Get(bar, "_Amount"), 1.0f);
}

// Switched off mid-transition, the bar does not stay stuck in it.
TEST_F(LiquidBarTest, DeactivatingEndsARunningTransition) {
    LiquidBar& bar = MakeBar({});
    bar.StartTransition();
    Steps(2, 0.1f);
    // No step follows, so switching the object off must itself clear the transition and its shader
    // value.
    bar.object().SetActive(false);
    EXPECT_FALSE(bar.onTransitionRunning());
    EXPECT_FLOAT_EQ(Get(bar, "_DissolveTransition"), 0.0f);
}

TEST_F(LiquidBarTest, ExampleSetsEveryBarAndShowsHundredths) {
    // MakeBar opens its own batch inside this one, so batches must nest, and the example is fully
    // wired before the outer one ends.
    scene().BeginBatch();
    LiquidBar& first = MakeBar({});
    LiquidBar& second = MakeBar({});
    engine::SceneObject& holder = scene().CreateObject("Example");
    auto& text = holder.CreateComponent<engine::Text>();
    auto& example = holder.CreateComponent<LiquidBarExemple>();
    example.bars = {&first, &second};
    example.amountText = &text;
    scene().EndBatch();

    // 0.125 and 0.375 are exact in binary, so 12.5 and 37.5 are true halves and go to the even
    // neighbours 12 and 38. -0.001 must show "0", not "-0".
    const std::pair<float, const char*> cases[] = {{0.125f, "12"}, {0.375f, "38"}, {0.5f, "50"}, {-0.001f, "0"}};
    for (const auto& [value, shown] : cases) {
        example.UpdateBarsValue(value);
        EXPECT_EQ(text.text, shown) << value;
        // The targets take the value as given, without rounding or clamping: -0.001 arrives
        // unchanged.
        EXPECT_FLOAT_EQ(first.targetFillAmount, value);
        EXPECT_FLOAT_EQ(second.targetFillAmount, value);
    }
}

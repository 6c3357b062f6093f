/*
 * Checks ApplyEase in two ways: against values worked out by hand at chosen points, and against
 * rules that every listed curve must keep, namely exact end points, clamped input and no step
 * backwards.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/tween/Ease.h"

using engine::Ease;

namespace {

// Kept by hand: an Ease missing from this list is skipped by the test that loops over it.
constexpr Ease kAllEases[] = {Ease::Linear,     Ease::InSine,     Ease::OutSine,   Ease::InOutSine,
                              Ease::InQuad,     Ease::OutQuad,    Ease::InOutQuad, Ease::InCubic,
                              Ease::OutCubic,   Ease::InOutCubic, Ease::InQuart,   Ease::OutQuart,
                              Ease::InOutQuart, Ease::InQuint,    Ease::OutQuint,  Ease::InOutQuint,
                              Ease::InExpo,     Ease::OutExpo,    Ease::InOutExpo};

}  // namespace

TEST(Ease, CurvesAtKnownPoints) {
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    // An in-out curve is two half-size copies of the in curve. InOutQuad at 0.25 gives 0.5
    // squared, halved, 0.125; at 0.75 it mirrors to 1 - 0.125 = 0.875. InQuint and InExpo both
    // give 0.03125 at 0.5, so the InQuint point at 0.8 tells them apart: 0.32768 against 2^-2 =
    // 0.25.
    const Case cases[] = {
        {Ease::Linear, 0.3f, 0.3f},
        {Ease::InSine, 0.5f, 1.0f - std::sqrt(0.5f)},
        {Ease::OutSine, 0.5f, std::sqrt(0.5f)},
        {Ease::InOutSine, 0.25f, (1.0f - std::sqrt(0.5f)) / 2.0f},
        {Ease::InOutSine, 0.5f, 0.5f},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InOutQuad, 0.75f, 0.875f},
        {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InOutCubic, 0.25f, 0.0625f},
        {Ease::InOutCubic, 0.75f, 0.9375f},
        {Ease::InQuart, 0.5f, 0.0625f},
        {Ease::OutQuart, 0.5f, 0.9375f},
        {Ease::InOutQuart, 0.25f, 0.03125f},
        {Ease::InQuint, 0.5f, 0.03125f},
        {Ease::InQuint, 0.8f, 0.32768f},
        {Ease::OutQuint, 0.5f, 0.96875f},
        {Ease::InOutQuint, 0.25f, 0.015625f},
        {Ease::InOutQuint, 0.75f, 0.984375f},
        {Ease::InExpo, 0.5f, 0.03125f},
        {Ease::OutExpo, 0.5f, 0.96875f},
        {Ease::InOutExpo, 0.25f, 0.015625f},
        {Ease::InOutExpo, 0.75f, 0.984375f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(engine::ApplyEase(c.ease, c.t), c.expected, 1e-5f)
            << "ease " << static_cast<int>(c.ease) << " at " << c.t;
}

TEST(Ease, EveryCurveRunsFromExactlyZeroToExactlyOneWithoutTurningBack) {
    for (Ease ease : kAllEases) {
        SCOPED_TRACE(static_cast<int>(ease));
        // Compared exactly, because the bare exponential 2^(10t - 10) would give about 0.001 at 0,
        // not 0.
        EXPECT_EQ(engine::ApplyEase(ease, 0.0f), 0.0f);
        EXPECT_EQ(engine::ApplyEase(ease, 1.0f), 1.0f);
        EXPECT_EQ(engine::ApplyEase(ease, -0.5f), 0.0f);
        EXPECT_EQ(engine::ApplyEase(ease, 1.5f), 1.0f);
        // NaN fails every ordered comparison, so a plain range check can let it through; it must
        // come out as 0.
        EXPECT_EQ(engine::ApplyEase(ease, std::nanf("")), 0.0f);
        float previous = 0.0f;
        for (int i = 1; i <= 100; ++i) {
            const float value = engine::ApplyEase(ease, static_cast<float>(i) / 100.0f);
            // Equal neighbours pass, so a curve may be flat but never fall.
            EXPECT_GE(value, previous) << "at " << i;
            previous = value;
        }
    }
}

/*
 * Checks that an image's fill amount is brought into the range 0 to 1, whether it comes from the
 * scene or from code.
 */
#include <gtest/gtest.h>

#include <limits>

#include "UiFixture.h"
#include "engine/ui/Image.h"

namespace {

TEST_F(UiTest, FillAmountStaysWithinZeroAndOne) {
    auto& bar = Find<engine::Image>("Canvas/Panel/Bar");
    EXPECT_EQ(bar.fillAmount(), 1.0f) << "authored as 1.7";
    struct Case {
        float set, read;
    };
    // An ordinary clamp by comparisons lets NaN through, because they all come out false; here NaN
    // has to read as 0.
    const Case cases[] = {{0.25f, 0.25f},
                          {1.5f, 1.0f},
                          {-0.2f, 0.0f},
                          {std::numeric_limits<float>::infinity(), 1.0f},
                          {std::numeric_limits<float>::quiet_NaN(), 0.0f}};
    for (const Case& c : cases) {
        bar.SetFillAmount(c.set);
        EXPECT_EQ(bar.fillAmount(), c.read) << c.set;
    }
    // Adding past the end and taking off again works from the clamped value.
    bar.SetFillAmount(0.95f);
    // 0.95 + 0.33 is kept as 1, so taking off 0.25 leaves 0.75. A stored 1.28 would leave 1.03,
    // which reads as 1.
    bar.SetFillAmount(bar.fillAmount() + 0.33f);
    bar.SetFillAmount(bar.fillAmount() - 0.25f);
    EXPECT_FLOAT_EQ(bar.fillAmount(), 0.75f);
}

}  // namespace

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/PresentedParts.h"

namespace {

using engine::PresentedParts;
using engine::ScreenBox;

constexpr glm::ivec2 kScreen{100, 200};

// Frames presented, oldest first: "W" a whole frame, a box a part. Then the part a new frame
// needs over a back buffer of some age: the new frame's own part grown by the parts drawn since
// the frame that buffer shows, or the whole frame.
TEST(PresentedPartsTest, APartOverAnOlderFrameTakesInWhatWasDrawnSince) {
    const ScreenBox a{{10, 10}, {20, 20}}, b{{50, 60}, {70, 80}}, c{{0, 100}, {5, 110}};
    const ScreenBox now{{30, 30}, {40, 40}};
    struct Case {
        const char* what;
        std::vector<ScreenBox> presented;  // empty box: a whole frame
        int age;
        bool inPart;
        ScreenBox expected;
    };
    const ScreenBox W{};
    const Case cases[] = {
        {"nothing presented", {}, 1, false, {}},
        {"a part over nothing known", {a}, 1, false, {}},
        {"the last frame, whole", {W}, 1, true, now},
        {"the last frame, a part", {W, a}, 1, true, now},
        {"two back, a part since", {W, a, b}, 2, true, {{30, 30}, {70, 80}}},
        {"three back, two parts since", {W, a, b, c}, 3, true, {{0, 30}, {70, 110}}},
        {"two back, a whole frame since", {W, a, W}, 2, false, {}},
        {"older than the frames known", {W, a}, 3, false, {}},
        {"the age of nothing promised", {W, a}, 0, false, {}},
        {"older than any kept", {W, a, b, c, a, b}, PresentedParts::kMostAge + 1, false, {}},
        {"as old as any kept", {W, a, b, c, a, b}, PresentedParts::kMostAge, true, {{0, 10}, {70, 110}}},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.what);
        PresentedParts parts;
        for (const ScreenBox& frame : row.presented)
            frame.empty() ? parts.AddWhole(kScreen) : parts.AddPart(frame);
        ScreenBox part = now;
        ASSERT_EQ(parts.Since(row.age, part), row.inPart);
        if (!row.inPart) continue;
        EXPECT_EQ(part.min, row.expected.min);
        EXPECT_EQ(part.max, row.expected.max);
    }
}

TEST(PresentedPartsTest, ForgettingLeavesNoFrameToDrawOver) {
    PresentedParts parts;
    parts.AddWhole(kScreen);
    parts.Forget();
    parts.AddPart({{1, 1}, {2, 2}});
    ScreenBox part{{0, 0}, {1, 1}};
    EXPECT_FALSE(parts.Since(1, part));
}

}  // namespace

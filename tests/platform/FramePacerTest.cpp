/*
 * Checks the frame length the pacer derives from a target frame rate and a vertical sync count,
 * using a table of settings and expected seconds.
 */
#include "engine/platform/FramePacer.h"

#include <gtest/gtest.h>

namespace {

TEST(FramePacerTest, FrameLengthFollowsTheClocksDisplaySettings) {
    const struct {
        int targetFrameRate;
        int vSyncCount;
        double seconds;
    } cases[] = {
        {-1, 1, 1.0 / 60.0},  // vertical sync wins over the target
        {30, 1, 1.0 / 60.0}, {-1, 2, 2.0 / 60.0}, {30, 0, 1.0 / 30.0}, {-1, 0, 0.0},  // as fast as it goes
        {0, 0, 0.0},
    };
    // With sync 0 the target decides: 30 gives 1/30 s.
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "target " << c.targetFrameRate << ", sync " << c.vSyncCount);
        EXPECT_DOUBLE_EQ(engine::platform::FramePacer::FrameSeconds(c.targetFrameRate, c.vSyncCount),
                         c.seconds);
    }
}

}  // namespace

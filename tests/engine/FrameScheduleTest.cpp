#include "engine/FrameSchedule.h"

#include <gtest/gtest.h>

#include <cmath>

namespace engine {
namespace {

struct Played {
    int steps = 0;
    double stepped = 0.0;  // the sum of the frame times handed to the game
};

// Ten seconds of display callbacks at `hertz`, each up to a third of a millisecond late or
// early, as real displays deliver them.
Played Play(double hertz, int targetFrameRate, int vSyncCount, double seconds = 10.0) {
    FrameSchedule schedule;
    Played run;
    const int callbacks = static_cast<int>(seconds * hertz);
    for (int i = 0; i <= callbacks; ++i) {
        const double jitter = 0.0003 * std::sin(i * 1.7);
        const float dt = schedule.Tick(i / hertz + jitter, targetFrameRate, vSyncCount);
        if (dt > 0.0f) {
            ++run.steps;
            run.stepped += dt;
        }
    }
    return run;
}

TEST(FrameScheduleTest, TheGameRunsAtItsOwnFrameRateWhateverTheDisplay) {
    struct Case {
        double hertz;
        int targetFrameRate, vSyncCount;
        int framesPerSecond;
    };
    const Case cases[] = {
        {60, 30, 0, 30}, {120, 30, 0, 30},  {144, 30, 0, 30}, {90, 30, 0, 30},
        {60, 60, 0, 60}, {120, 60, 0, 60},  {120, 0, 1, 60},  {144, 0, 2, 30},
        {60, -1, 0, 60}, {120, -1, 0, 120},  // no target: every callback
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.hertz << " Hz, target " << c.targetFrameRate << ", sync " << c.vSyncCount);
        const Played run = Play(c.hertz, c.targetFrameRate, c.vSyncCount);
        EXPECT_NEAR(run.steps, 10 * c.framesPerSecond + 1, 2);
        // Game time keeps to real time: the first frame's 1/60 s plus the ten seconds.
        EXPECT_NEAR(run.stepped, 10.0 + 1.0 / 60.0, 0.02);
    }
}

TEST(FrameScheduleTest, ADisplayThatFallsBehindStepsEveryCallbackWithoutRushingAfterwards) {
    FrameSchedule schedule;
    double now = 0.0;
    schedule.Tick(now, 30, 0);
    // A second of callbacks 0.1 s apart (a stalled tab): every one steps, with its real time.
    for (int i = 0; i < 10; ++i) EXPECT_FLOAT_EQ(schedule.Tick(now += 0.1, 30, 0), 0.1f);
    // Back at 60 Hz the game steps every other callback at once: no burst of missed frames.
    int steps = 0;
    for (int i = 0; i < 60; ++i) steps += schedule.Tick(now += 1.0 / 60.0, 30, 0) > 0.0f;
    EXPECT_NEAR(steps, 30, 1);
    // A long stall hands the game at most a quarter second.
    EXPECT_FLOAT_EQ(schedule.Tick(now += 5.0, 30, 0), 0.25f);
}

}  // namespace
}  // namespace engine

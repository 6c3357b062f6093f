/*
 * Tests coroutines started on a behaviour and calls delayed by name, both driven by stepping the
 * engine frame by frame. A Waiter component writes a mark at each point its routines reach, and
 * the tests compare those marks with the number of frames and the game time that have passed. They
 * also check that routines and delayed calls end with their owner, by counting what the engine
 * still holds.
 */
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "engine/Routine.h"
#include "engine/TypeRegistry.h"

using engine::Routine;

// Counts the steps of its routines so tests can see when they resume.
class Waiter : public engine::Behaviour {
public:
    std::vector<std::string> steps;

    Routine WaitThenMark(float seconds) {
        steps.push_back("start");
        co_await engine::WaitSeconds{seconds};
        // Named in tenths of a second, so a wait of 1.0 leaves "after 10".
        steps.push_back("after " + std::to_string(static_cast<int>(seconds * 10)));
    }
    Routine EveryFrame(int count) {
        // The mark comes before the wait, so a count of 3 marks the start and the next two frames;
        // a third resume just ends the routine.
        for (int i = 0; i < count; ++i) {
            steps.push_back("frame " + std::to_string(i));
            co_await engine::NextFrame{};
        }
    }
    Routine UntilFlag() {
        co_await engine::WaitUntil{[this] { return flag; }};
        steps.push_back("flag");
    }
    Routine Throws() {
        // Waits once first, so the exception comes out of a resume by the engine and not out of
        // StartRoutine.
        co_await engine::NextFrame{};
        throw std::runtime_error("routine gave up");
    }
    void Mark() { steps.push_back("called"); }
    bool flag = false;
};

// CallLater finds its target by this registered name; a method not registered here cannot be
// called that way.
ENGINE_REFLECT(Waiter, "Waiter") { type.Operation("Mark", &Waiter::Mark); }

class RoutineTest : public EngineTest {
protected:
    // Created on first use and then cached as a plain pointer, so waiter() must not be used after
    // its object is destroyed.
    Waiter& waiter() {
        if (!waiter_) waiter_ = &scene().CreateObject("waiter").CreateComponent<Waiter>();
        return *waiter_;
    }
    Waiter* waiter_ = nullptr;
};

TEST_F(RoutineTest, WaitSecondsRunsOnScaledTime) {
    waiter().StartRoutine(waiter().WaitThenMark(1.0f));
    EXPECT_EQ(waiter().steps, std::vector<std::string>{"start"});
    engine().time().SetTimeScale(0.0f);
    // Six seconds of frames at scale 0 add nothing to the wait.
    Steps(60, 0.1f);
    EXPECT_EQ(waiter().steps.size(), 1u);
    engine().time().SetTimeScale(0.5f);
    Steps(19, 0.1f);  // 0.95 s of game time
    EXPECT_EQ(waiter().steps.size(), 1u);
    // One more frame adds 0.1 * 0.5 = 0.05 s and completes the full second.
    Steps(1, 0.1f);
    EXPECT_EQ(waiter().steps.back(), "after 10");
}

TEST_F(RoutineTest, NextFrameResumesOncePerFrameAndNotInTheFrameItStarted) {
    waiter().StartRoutine(waiter().EveryFrame(3));
    EXPECT_EQ(waiter().steps.size(), 1u);
    Steps(1);
    EXPECT_EQ(waiter().steps.size(), 2u);
    // More frames than the routine needs, to show that it adds no further marks once finished.
    Steps(5);
    EXPECT_EQ(waiter().steps, (std::vector<std::string>{"frame 0", "frame 1", "frame 2"}));
    EXPECT_EQ(engine().routines().Count(), 0u);
}

TEST_F(RoutineTest, WaitUntilChecksEveryFrame) {
    waiter().StartRoutine(waiter().UntilFlag());
    Steps(3);
    EXPECT_TRUE(waiter().steps.empty());
    waiter().flag = true;
    Steps(1);
    EXPECT_EQ(waiter().steps, std::vector<std::string>{"flag"});
}

TEST_F(RoutineTest, NothingResumesAfterTheObjectDiesOrIsSwitchedOff) {
    waiter().StartRoutine(waiter().EveryFrame(100));
    Steps(2);
    waiter().object().SetActive(false);
    // Switching the object off ends its routines for good: switching it on again does not continue
    // them.
    const std::size_t afterSwitchOff = waiter().steps.size();
    waiter().object().SetActive(true);
    Steps(3);
    EXPECT_EQ(waiter().steps.size(), afterSwitchOff);

    waiter().StartRoutine(waiter().EveryFrame(100));
    scene().Destroy(waiter().object());
    Steps(3);  // with the sanitizers on, a resumed routine would read freed memory
    EXPECT_EQ(engine().routines().Count(), 0u);
}

TEST_F(RoutineTest, StopAllEndsTheBehavioursRoutines) {
    waiter().StartRoutine(waiter().EveryFrame(100));
    waiter().StartRoutine(waiter().UntilFlag());
    waiter().StopAllRoutines();
    Steps(2);
    // The one mark is "frame 0" from the start of EveryFrame; UntilFlag writes nothing before its
    // flag is set.
    EXPECT_EQ(waiter().steps.size(), 1u);
}

TEST_F(RoutineTest, AnErrorInsideARoutineEndsItAndIsReported) {
    waiter().StartRoutine(waiter().Throws());
    // The first frame throws; the second would report the error again if the routine were still
    // held.
    Steps(2);
    EXPECT_EQ(errors_, std::vector<std::string>{"routine gave up"});
    EXPECT_EQ(engine().routines().Count(), 0u);
}

TEST_F(RoutineTest, DelayedCallsRunByNameOnGameTimeAndDieWithTheirObject) {
    waiter().CallLater("Mark", 0.5f);
    engine().time().SetTimeScale(0.0f);
    // Thirty frames are a full second of unscaled time, twice the delay.
    Steps(30);
    EXPECT_TRUE(waiter().steps.empty());
    engine().time().SetTimeScale(1.0f);
    Steps(16);  // 0.53 s
    EXPECT_EQ(waiter().steps, std::vector<std::string>{"called"});

    waiter().CallLater("Mark", 0.1f);
    scene().Destroy(waiter().object());
    Steps(10);
    EXPECT_EQ(engine().delayedCalls().Count(), 0u);
    // An unknown name throws at the call itself, not when the delay runs out. It needs a new
    // object since the waiter's is gone.
    EXPECT_THROW(scene().CreateObject("x").CreateComponent<Waiter>().CallLater("Nope", 1.0f), std::invalid_argument);
}

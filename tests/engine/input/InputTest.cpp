/*
 * Checks how queued pointer events turn into the state the game reads on each frame. A test queues
 * downs, moves and ups, then calls Frame, which steps the engine once and returns what the input
 * reports as a string such as "down held 100". The order of QueueEvent and Frame calls is
 * therefore the timeline under test. The last two tests set finger handling with multi-touch off
 * against the same with it on.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/EngineFixture.h"
#include "engine/input/Input.h"

namespace {

using engine::Input;
using engine::PointerPhase;

class InputTest : public EngineTest {
protected:
    Input& input() { return engine().System<Input>(); }
    // The pointer as one frame sees it: "down", "held", "up" (those that hold) and x. What the
    // input said of the frame before it ran must be what the frame saw.
    std::string Frame() {
        // Has to be asked before Step, while the events are still queued; asked afterwards it
        // would describe the following frame.
        const Input::PointerFrame foreseen = input().NextFrame();
        engine().Step(1.0f / 30.0f);
        const Input::PointerFrame seen{input().pointerPosition(), input().pointerHeld(), input().pointerWentDown(),
                                       input().pointerWentUp()};
        EXPECT_EQ(foreseen, seen) << "foreseen: held " << foreseen.held << ", down " << foreseen.wentDown << ", up "
                                  << foreseen.wentUp << ", x " << foreseen.position.x;
        std::string state;
        if (input().pointerWentDown()) state += "down ";
        if (input().pointerHeld()) state += "held ";
        if (input().pointerWentUp()) state += "up ";
        // The x has no label, so a frame with no flag set reads as the bare number, "170".
        return state + std::to_string(static_cast<int>(input().pointerPosition().x));
    }
};

TEST_F(InputTest, EdgesLastExactlyTheFrameAfterTheEvent) {
    struct Case {
        const char* name;
        int finger;
    };
    for (const Case& c : {Case{"mouse", Input::kMouse}, Case{"touch", 7}}) {
        input().QueueEvent(PointerPhase::Down, {100, 50}, c.finger);
        EXPECT_EQ(Frame(), "down held 100") << c.name;
        EXPECT_EQ(Frame(), "held 100") << c.name;
        input().QueueEvent(PointerPhase::Move, {160, 50}, c.finger);
        EXPECT_EQ(Frame(), "held 160") << c.name;
        // The release brings its own position: x goes from 160 to 170 with the up edge and stays
        // there once nothing is held.
        input().QueueEvent(PointerPhase::Up, {170, 50}, c.finger);
        EXPECT_EQ(Frame(), "up 170") << c.name;
        EXPECT_EQ(Frame(), "170") << c.name;
    }
}

TEST_F(InputTest, TapWithinOneFrameReportsBothEdgesButIsNotHeld) {
    input().QueueEvent(PointerPhase::Down, {10, 10}, 1);
    input().QueueEvent(PointerPhase::Up, {12, 10}, 1);
    EXPECT_EQ(Frame(), "down up 12");
    EXPECT_EQ(Frame(), "12");
}

TEST_F(InputTest, WithMultiTouchOffOnlyTheFirstTouchIsSeen) {
    input().SetMultiTouch(false);
    input().QueueEvent(PointerPhase::Down, {100, 0}, 1);
    EXPECT_EQ(Frame(), "down held 100");
    input().QueueEvent(PointerPhase::Down, {400, 0}, 2);
    // Were this finger followed, the next frame would read "held 450" instead of "held 100".
    input().QueueEvent(PointerPhase::Move, {450, 0}, 2);
    EXPECT_EQ(Frame(), "held 100");
    EXPECT_EQ(input().touchCount(), 1);
    input().QueueEvent(PointerPhase::Up, {100, 0}, 1);
    EXPECT_EQ(Frame(), "up 100");
    // The second finger is still down, but it was never seen and stays unseen.
    input().QueueEvent(PointerPhase::Move, {480, 0}, 2);
    EXPECT_EQ(Frame(), "100");
    input().QueueEvent(PointerPhase::Up, {480, 0}, 2);
    EXPECT_EQ(Frame(), "100");
}

TEST_F(InputTest, WithMultiTouchOnTheNextFingerTakesOverWithoutAnEdge) {
    input().QueueEvent(PointerPhase::Down, {100, 0}, 1);
    input().QueueEvent(PointerPhase::Down, {400, 0}, 2);
    EXPECT_EQ(Frame(), "down held 100");
    EXPECT_EQ(input().touchCount(), 2);
    // Finger 2 is still down, so x jumps from 100 to 400 with neither edge; "up" waits for the
    // last finger.
    input().QueueEvent(PointerPhase::Up, {100, 0}, 1);
    EXPECT_EQ(Frame(), "held 400");
    input().QueueEvent(PointerPhase::Up, {400, 0}, 2);
    EXPECT_EQ(Frame(), "up 400");
}

}  // namespace

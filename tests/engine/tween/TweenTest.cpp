/*
 * Checks single tweens: how eases, delays, time scale and rotation modes shape a value, and what
 * happens when tweens are stopped, finished or lose their owner, also from inside their own
 * callbacks. A typical test starts tweens through tweens(), advances eighth-second frames and
 * compares the result with a number worked out by hand. A tween of 1 s thus takes eight frames and
 * is half-way after four. Handles are also used after their tweens have ended, so they must cope
 * with being out of date.
 */
#include <string>
#include <vector>

#include "TweenFixture.h"

using engine::Axis;
using engine::Ease;
using engine::RotationMode;
using engine::Tween;
using engine::TweenSequence;

// At half time out-quad gives 1 - 0.5 * 0.5 = 0.75, which is 3 of the 4 units; a linear default
// would give 2.
TEST_F(TweenTest, UnnamedEaseIsOutQuad) {
    auto& box = Object("Box");
    tweens().MoveTo(box, {4, 0, 0}, 1.0f);
    Frames(4);
    EXPECT_NEAR(box.position().x, 3.0f, 1e-5f);
    Frames(4);
    EXPECT_EQ(box.position(), glm::vec3(4, 0, 0));
}

TEST_F(TweenTest, DelayHoldsTheValueAndTheStartIsTakenWhenItEnds) {
    auto& holder = Object("Holder");
    float value = 0.0f;
    int progress = 0;
    tweens()
        .ValueTo(
            holder, [&] { return value; }, [&](float v) { value = v; }, 10.0f, 1.0f)
        .WithDelay(0.5f)
        .WithEase(Ease::Linear)
        .OnProgress([&] { ++progress; });
    Frames(3);
    EXPECT_EQ(progress, 0);
    value = 2.0f;  // moved by other code while the tween waits
    // The delay of 0.5 s ends on this fourth frame: the start is read as 2 and written back
    // unchanged, along with the first progress call. Half a second later the value is 2 + (10 - 2)
    // * 0.5 = 6.
    Frames(1);
    EXPECT_EQ(value, 2.0f);
    EXPECT_EQ(progress, 1);
    Frames(4);
    EXPECT_NEAR(value, 6.0f, 1e-5f);
    Frames(6);
    EXPECT_EQ(value, 10.0f);
    EXPECT_EQ(progress, 9);  // every frame from the end of the delay to the end, then none
}

TEST_F(TweenTest, TimeScaleZeroFreezesTweensAndSequences) {
    auto& box = Object("Box");
    int calls = 0;
    tweens().MoveTo(box, {8, 0, 0}, 1.0f).WithEase(Ease::Linear);
    tweens().NewSequence(box).ThenWait(0.5f).ThenCall([&] { ++calls; });
    Frames(2);
    engine().time().SetTimeScale(0.0f);
    // These frames add no tween time. The two before and the two after make 0.5 s together, which
    // brings x to 4 and makes the call due.
    Frames(20);
    EXPECT_EQ(box.position().x, 2.0f);
    EXPECT_EQ(calls, 0);
    engine().time().SetTimeScale(1.0f);
    Frames(2);
    EXPECT_EQ(box.position().x, 4.0f);
    EXPECT_EQ(calls, 1);
}

TEST_F(TweenTest, RotationModesTakeTheShortWayOrTheWholeAngle) {
    struct Case {
        const char* name;
        glm::vec3 start;
        glm::vec3 target;
        RotationMode mode;
        int frames;  // of 8
        glm::vec3 expected;
    };
    // Shortest ignores how the angle was written, so 0 to 270 goes 90 back and is at -45 half-way.
    // Beyond360 follows the written angle: of 720 degrees, 6 of 8 frames cover 540.
    const Case cases[] = {
        {"shortest: a full turn is no turn", {0, 0, 0}, {0, 360, 0}, RotationMode::Shortest, 4, {0, 0, 0}},
        {"shortest: 270 is a quarter turn back",
         {0, 0, 0},
         {0, 270, 0},
         RotationMode::Shortest,
         4,
         {0, -45, 0}},
        {"shortest: swing across zero", {0, 0, 40}, {0, 0, -40}, RotationMode::Shortest, 4, {0, 0, 0}},
        {"shortest: out of a pitch of -90", {-90, 0, 0}, {0, 0, 0}, RotationMode::Shortest, 4, {-45, 0, 0}},
        {"beyond 360: one full turn", {0, 0, 0}, {0, 360, 0}, RotationMode::Beyond360, 4, {0, 180, 0}},
        {"beyond 360: a full turn backwards",
         {0, 0, 0},
         {0, -360, 0},
         RotationMode::Beyond360,
         2,
         {0, -90, 0}},
        {"beyond 360: two turns", {0, 0, 0}, {0, 720, 0}, RotationMode::Beyond360, 6, {0, 540, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto& body = Object(c.name);
        body.SetLocalEulerAngles(c.start);
        tweens().TurnLocalTo(body, c.target, 1.0f, c.mode).WithEase(Ease::Linear);
        Frames(c.frames);
        EXPECT_LT(DegreesFrom(body.localRotation(), c.expected), 0.1f);
        // The remaining frames complete the 1 s. The end is compared as an orientation, so 360 and
        // 0 count as the same.
        Frames(8 - c.frames);
        EXPECT_LT(DegreesFrom(body.localRotation(), c.target), 0.1f);
    }
}

TEST_F(TweenTest, WorldTweensWorkInWorldSpaceUnderATurnedParent) {
    auto& parent = Object("Parent");
    parent.SetPosition({0, 3, 0});
    parent.SetEulerAngles({0, 90, 0});
    auto& child = Object("Child", &parent);
    // The child starts at its parent's world yaw of 90, so the turn to 360 covers 270 degrees and
    // stands at 90 + 135 = 225 half-way.
    tweens().TurnTo(child, {0, 360, 0}, 1.0f, RotationMode::Beyond360).WithEase(Ease::Linear);
    tweens().MoveAxisTo(child, Axis::Y, 10.0f, 1.0f);
    Frames(4);
    EXPECT_LT(DegreesFrom(child.rotation(), {0, 225, 0}), 0.1f);  // from its world 90, not local 0
    Frames(4);
    EXPECT_LT(DegreesFrom(child.rotation(), {0, 0, 0}), 0.1f);
    // The targets are world values; under a parent with a yaw of 90 and a height of 3 they come
    // out as a local yaw of -90 and a local y of 7.
    EXPECT_LT(DegreesFrom(child.localRotation(), {0, -90, 0}), 0.1f);
    EXPECT_NEAR(child.position().y, 10.0f, 1e-5f);
    EXPECT_NEAR(child.localPosition().y, 7.0f, 1e-5f);
}

TEST_F(TweenTest, AxisTweenLeavesTheOtherAxesToOtherCode) {
    auto& spear = Object("Spear");
    tweens().MoveLocalAxisTo(spear, Axis::Z, 0.11f, 1.0f).WithEase(Ease::Linear);
    for (int i = 0; i < 8; ++i) {
        // Rewrites x and y before each frame and hands z back as it was found. A tween that wrote
        // the whole position would undo the new x.
        spear.SetLocalPosition({static_cast<float>(i), 1.0f, spear.localPosition().z});
        Frames(1);
    }
    EXPECT_EQ(spear.localPosition(), glm::vec3(7.0f, 1.0f, 0.11f));
}

TEST_F(TweenTest, FieldAndScaleTweensFollowTheirEase) {
    auto& effect = Object("Effect");
    float pull = 0.0f;
    // This form writes straight into the float, which therefore has to live as long as the tween.
    // In-quint at half time is 0.5 to the fifth power, 0.03125, and 0.75 times that is 0.0234375.
    tweens().ValueTo(effect, pull, 0.75f, 1.0f).WithEase(Ease::InQuint);
    tweens().ScaleLocalTo(effect, {2, 2, 2}, 1.0f).WithEase(Ease::Linear);
    Frames(4);
    EXPECT_NEAR(pull, 0.0234375f, 1e-6f);
    EXPECT_NEAR(effect.localScale().x, 1.5f, 1e-6f);
    Frames(4);
    EXPECT_EQ(pull, 0.75f);
    EXPECT_EQ(effect.localScale(), glm::vec3(2, 2, 2));
}

TEST_F(TweenTest, FinishAllJumpsTheTargetsTweensToTheirEnds) {
    auto& player = Object("Player");
    auto& other = Object("Other");
    auto& brain = player.CreateComponent<Recorder>();
    std::vector<std::string> log;
    tweens().MoveTo(player, {4, 0, 1}, 1.0f).OnFinish([&] { log.push_back("push"); });
    Frames(2);
    // Still in its delay when FinishAll is called, yet it is counted and jumps to its end like the
    // running one.
    tweens().ScaleLocalTo(player, {2, 2, 2}, 1.0f).WithDelay(1.0f).OnFinish([&] { log.push_back("scale"); });
    Tween elsewhere = tweens().MoveTo(other, {9, 0, 0}, 1.0f);
    // Owned by a behaviour of the player, not the player itself: not one of its tweens.
    TweenSequence later =
        tweens().NewSequence(brain).ThenWait(1.0f).ThenCall([&] { log.push_back("brain"); });

    // The finish callbacks have run by the time this returns, in the order in which the tweens
    // were made.
    EXPECT_EQ(tweens().FinishAll(player), 2);
    EXPECT_EQ(player.position(), glm::vec3(4, 0, 1));
    EXPECT_EQ(player.localScale(), glm::vec3(2, 2, 2));
    EXPECT_EQ(log, (std::vector<std::string>{"push", "scale"}));
    EXPECT_TRUE(elsewhere.running());
    EXPECT_TRUE(later.running());

    Frames(10);
    EXPECT_EQ(log, (std::vector<std::string>{"push", "scale", "brain"}));
    EXPECT_EQ(other.position(), glm::vec3(9, 0, 0));
}

TEST_F(TweenTest, DestroyingTheOwnerKillsItsTweensWithoutAnotherCallback) {
    // The owners sit at three depths: the level, the hammer below it and a component on the
    // hammer. Destroying the level has to reach the tweens of all three.
    auto& level = Object("Level");
    auto& hammer = Object("Hammer", &level);
    auto& script = hammer.CreateComponent<Recorder>();
    int calls = 0;
    float pull = 0.0f;
    Tween move =
        tweens().MoveTo(hammer, {0, 5, 0}, 1.0f).OnProgress([&] { ++calls; }).OnFinish([&] { ++calls; });
    TweenSequence swing =
        tweens().NewSequence(script).ThenWait(0.5f).ThenCall([&] { ++calls; }).RepeatForever().OnFinish([&] {
            ++calls;
        });
    Tween value = tweens().ValueTo(level, pull, 1.0f, 1.0f).OnFinish([&] { ++calls; });
    Frames(2);
    // Progress calls have been counted by now, so the later checks compare with this snapshot and
    // not with zero.
    const int callsBefore = calls;
    const float pullBefore = pull;

    scene().Destroy(level);
    // The handles report the end at once, before another frame runs.
    EXPECT_FALSE(move.running());
    EXPECT_FALSE(swing.running());
    EXPECT_FALSE(value.running());
    Frames(12);  // the hammer's memory is gone after the first of these
    EXPECT_EQ(calls, callsBefore);
    EXPECT_EQ(pull, pullBefore);
    EXPECT_EQ(tweens().runningCount(), 0u);
}

TEST_F(TweenTest, FinishFromItsOwnProgressCallbackEndsItOnce) {
    auto& effect = Object("Effect");
    auto& attraction = Object("Attraction", &effect);
    auto& script = attraction.CreateComponent<Recorder>();
    float time = 0.0f;
    int progress = 0;
    int finishes = 0;
    // Declared first so that the progress lambda can capture the handle of the tween it belongs
    // to.
    Tween pull;
    pull = tweens()
               .ValueTo(script, time, 0.75f, 1.0f)
               .WithEase(Ease::InQuint)
               .OnProgress([&] {
                   ++progress;
                   if (progress == 3) {
                       // Finishing from inside the callback must not raise progress again, and the
                       // second Finish must find nothing left to do: three progress calls and one
                       // finish in all.
                       pull.Finish();
                       pull.Finish();  // a second particle close to the target in the same pass
                   }
               })
               .OnFinish([&] {
                   ++finishes;
                   scene().Destroy(effect);  // the tween's owner goes with it
               });
    Frames(10);
    EXPECT_EQ(progress, 3);
    EXPECT_EQ(finishes, 1);
    EXPECT_EQ(time, 0.75f);
    EXPECT_FALSE(pull.running());
    EXPECT_EQ(scene().FindByName("Effect"), nullptr);
}

TEST_F(TweenTest, CallbacksMayStopOthersAndStartManyTweens) {
    auto& crowd = Object("Crowd");
    int victimFinished = 0;
    Tween victim = tweens().MoveTo(crowd, {1, 0, 0}, 1.0f).OnFinish([&] { ++victimFinished; });
    std::vector<Tween> made;
    // Runs on the second frame. Afterwards the 600 new tweens make up the whole count, since the
    // victim was stopped and the sequence ended with its only call.
    tweens().NewSequence(crowd).ThenWait(0.25f).ThenCall([&] {
        victim.Stop();
        // More than fit in the pool's first block: the pool grows under a running callback.
        for (int i = 0; i < 600; ++i)
            made.push_back(tweens().MoveLocalAxisTo(crowd, Axis::Y, static_cast<float>(i), 1.0f));
    });
    Frames(2);
    EXPECT_FALSE(victim.running());
    EXPECT_EQ(tweens().runningCount(), 600u);
    Frames(8);
    EXPECT_EQ(victimFinished, 0);
    EXPECT_EQ(tweens().runningCount(), 0u);
    EXPECT_EQ(crowd.localPosition().y, 599.0f);  // the last made is applied last
}

TEST_F(TweenTest, StaleHandleStaysDeadWhenItsSlotIsReused) {
    auto& box = Object("Box");
    Tween first = tweens().MoveTo(box, {1, 0, 0}, 0.1f);
    Frames(1);
    Tween second = tweens().MoveTo(box, {2, 0, 0}, 1.0f);
    // Without the shared slot the test would prove nothing. The id must tell apart more than the
    // index, or the calls on first below would hit the second tween.
    ASSERT_EQ(second.id().index, first.id().index);
    EXPECT_FALSE(first.running());
    first.Stop();
    first.Finish();
    EXPECT_TRUE(second.running());
    Frames(8);
    EXPECT_EQ(box.position().x, 2.0f);
    Tween none;
    // A handle that was never given a tween accepts calls and does nothing.
    none.Stop();
    EXPECT_FALSE(none.running());
}

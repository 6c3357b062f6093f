/*
 * Exercises tween sequences: steps and calls laid on one timeline, which is then played by
 * advancing the engine in fixed frames. A test builds its sequence, steps the clock and compares
 * positions, call counts or logs with values worked out by hand. Frames from the fixture are an
 * eighth of a second, a fraction that floats hold exactly, so plain equality is often enough. The
 * lambdas capture test locals by reference, so those locals have to outlive the frames in which a
 * sequence can still call them.
 */
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "TweenFixture.h"

using engine::Axis;
using engine::Ease;
using engine::RotationMode;
using engine::Tween;
using engine::TweenSequence;

// The ease of a whole sequence bends its clock: linear reaches the call at 2.6 s, while out-sine
// runs ahead of real time and gets there at about 1.85 s. Both still end at 3.6 s.
TEST_F(TweenTest, SequenceEaseMovesACallEarlierOnItsTimeline) {
    // The enemy's knock-back: 0.2 + 2.25 + 0.15 s of moves, a call at 2.6 s, 1 s more.
    const float outSineCall = 3.6f * std::asin(2.6f / 3.6f) / (std::numbers::pi_v<float> / 2.0f);
    struct Case {
        Ease ease;
        float callAt;
    };
    const Case cases[] = {{Ease::Linear, 2.6f}, {Ease::OutSine, outSineCall}};
    constexpr float kStep = 1.0f / 32.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.ease));
        auto& enemy = Object("Enemy");
        // The engine clock runs on from one case to the next, so times are measured from here. The
        // -1 values mean not called yet; the loop below and the lower bound on calledAt rely on
        // that.
        const double start = engine().time().time();
        double calledAt = -1.0, finishedAt = -1.0;
        TweenSequence knock = tweens()
                                  .NewSequence(enemy)
                                  .Then(tweens().MoveTo(enemy, {0, 2, -2}, 0.2f).WithEase(Ease::Linear))
                                  .Then(tweens().MoveTo(enemy, {0, 2, 68}, 2.25f).WithEase(Ease::Linear))
                                  .Then(tweens().MoveTo(enemy, {0, 0, 78}, 0.15f))
                                  .ThenCall([&] { calledAt = engine().time().time() - start; })
                                  .Then(tweens().MoveTo(enemy, {0, 0, 86}, 1.0f))
                                  .WithEase(c.ease)
                                  .OnFinish([&] { finishedAt = engine().time().time() - start; });
        EXPECT_NEAR(knock.length(), 3.6f, 1e-5f);
        // The cap of 200 steps, 6.25 s, ends the loop if OnFinish is not reached.
        for (int i = 0; i < 200 && finishedAt < 0.0; ++i) Steps(1, kStep);
        EXPECT_GE(calledAt, c.callAt - 1e-4);
        // A call lands on the first frame at or past its time: 2.6 s is 83.2 steps of 1/32 s, so
        // the linear call comes at step 84, 2.625 s.
        EXPECT_LT(calledAt, c.callAt + kStep);
        EXPECT_NEAR(finishedAt, 3.6, kStep);
        EXPECT_EQ(enemy.position(), glm::vec3(0, 0, 86));
    }
}

// Start values are kept from the first pass. Reading them afresh would start the pendulum's second
// pass at -40, and at 2.5 s it would stand at 0 instead of 25.
TEST_F(TweenTest, RestartedPassesBeginFromTheStartValuesFirstTaken) {
    auto& pendulum = Object("Pendulum");
    pendulum.SetLocalEulerAngles({0, 0, 10});
    tweens()
        .NewSequence(pendulum)
        .Then(tweens().TurnLocalTo(pendulum, {0, 0, 40}, 1.0f).WithEase(Ease::Linear))
        .Then(tweens().TurnLocalTo(pendulum, {0, 0, -40}, 1.0f).WithEase(Ease::Linear))
        .RepeatForever();
    auto& hammer = Object("Hammer");
    hammer.SetLocalPosition({5, 0, 0});
    // A pass waits 1 s and then moves x from 5 to 0 in 1 s, so a new pass has to put x back to 5
    // before its wait, not after it.
    tweens()
        .NewSequence(hammer)
        .ThenWait(1.0f)
        .Then(tweens().MoveLocalAxisTo(hammer, Axis::X, 0.0f, 1.0f).WithEase(Ease::Linear))
        .RepeatForever();
    auto& spinner = Object("Spinner");
    int spinnerDone = 0;
    // Repeat takes the number of passes in all, not of extra ones: two passes of 1 s are over at 2
    // s.
    tweens().MoveLocalAxisTo(spinner, Axis::X, 4.0f, 1.0f).WithEase(Ease::Linear).Repeat(2).OnFinish([&] {
        ++spinnerDone;
    });

    Frames(12);  // 1.5 s
    EXPECT_NEAR(spinner.localPosition().x, 2.0f, 1e-5f);
    Frames(8);                                                           // 2.5 s
    EXPECT_LT(DegreesFrom(pendulum.localRotation(), {0, 0, 25}), 0.1f);  // from 10, not from -40
    EXPECT_EQ(hammer.localPosition().x, 5.0f);                           // back at its start, waiting
    EXPECT_EQ(spinner.localPosition().x, 4.0f);
    EXPECT_EQ(spinnerDone, 1);
    Frames(8);                                                          // 3.5 s
    EXPECT_LT(DegreesFrom(pendulum.localRotation(), {0, 0, 0}), 0.1f);  // from 40 towards -40
    EXPECT_NEAR(hammer.localPosition().x, 2.5f, 1e-5f);
    EXPECT_EQ(tweens().runningCount(), 2u);
}

TEST_F(TweenTest, EveryPassRunsEvenWhenOneFrameSpansSeveral) {
    auto& owner = Object("Owner");
    int calls = 0, finishes = 0;
    tweens().NewSequence(owner).ThenWait(0.1f).ThenCall([&] { ++calls; }).Repeat(3).OnFinish([&] {
        ++finishes;
    });
    // Three passes of 0.1 s fit into this one step, so what is left of the step must carry over
    // from pass to pass. OnFinish belongs to the whole run, not to a pass.
    engine().Step(0.3333f);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(finishes, 1);
}

TEST_F(TweenTest, InsertedStepsOverlapTheTimeline) {
    auto& box = Object("Box");
    std::vector<float> xAtCall;
    TweenSequence s =
        tweens()
            .NewSequence(box)
            .Then(tweens().MoveLocalAxisTo(box, Axis::X, 1.0f, 1.0f).WithEase(Ease::Linear))
            .InsertAt(0.5f, tweens().MoveLocalAxisTo(box, Axis::Y, 1.0f, 1.0f).WithEase(Ease::Linear))
            .InsertCallAt(0.25f, [&] { xAtCall.push_back(box.localPosition().x); });
    // The y move starts at 0.5 s and lasts 1 s, so it stretches the timeline from 1 s to 1.5 s. At
    // 1 s x has arrived and y is half-way.
    EXPECT_EQ(s.length(), 1.5f);
    Frames(8);
    EXPECT_EQ(xAtCall, std::vector<float>{0.25f});
    EXPECT_EQ(box.localPosition(), glm::vec3(1.0f, 0.5f, 0.0f));
    Frames(4);
    EXPECT_EQ(box.localPosition(), glm::vec3(1.0f, 1.0f, 0.0f));
    EXPECT_FALSE(s.running());
}

TEST_F(TweenTest, ACallMayStopItsOwnSequence) {
    auto& owner = Object("Owner");
    std::vector<std::string> log;
    // Declared ahead of its assignment so the lambda can capture it; the call runs in a later
    // frame, when the handle is already set.
    TweenSequence s;
    s = tweens()
            .NewSequence(owner)
            .ThenCall([&] { log.push_back("a"); })
            .ThenCall([&] {
                log.push_back("stop");
                s.Stop();
            })
            .ThenCall([&] { log.push_back("c"); })
            .OnFinish([&] { log.push_back("finish"); });
    Frames(3);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "stop"}));
}

TEST_F(TweenTest, ACallMayFinishEveryTweenOfItsOwnerItselfIncluded) {
    auto& enemy = Object("Enemy");
    std::vector<std::string> log;
    tweens()
        .NewSequence(enemy)
        .ThenCall([&] {
            log.push_back("finishing");
            // Two are counted, the sequence and the scale tween; the MoveTo is a part of the
            // sequence and not a tween of its own. The sequence is run through to its end first,
            // so "b" and "done" come before "scale".
            EXPECT_EQ(tweens().FinishAll(enemy), 2);
        })
        .ThenWait(1.0f)
        .ThenCall([&] { log.push_back("b"); })
        .Then(tweens().MoveTo(enemy, {0, 0, 5}, 1.0f))
        .OnFinish([&] { log.push_back("done"); });
    tweens().ScaleLocalTo(enemy, {3, 3, 3}, 5.0f).OnFinish([&] { log.push_back("scale"); });
    Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"finishing", "b", "done", "scale"}));
    EXPECT_EQ(enemy.position(), glm::vec3(0, 0, 5));
    EXPECT_EQ(enemy.localScale(), glm::vec3(3, 3, 3));
    Frames(10);
    EXPECT_EQ(log.size(), 4u);
}

TEST_F(TweenTest, ASequenceSkipsATweenWhoseObjectDied) {
    auto& keeper = Object("Keeper");
    auto& doomed = Object("Doomed");
    int calls = 0, finishes = 0;
    // The sequence belongs to the keeper while its step moves another object. Destroying that
    // object must leave the timeline running: the call and the finish are still due by 1.25 s.
    tweens()
        .NewSequence(keeper)
        .Then(tweens().MoveTo(doomed, {0, 9, 0}, 1.0f))
        .ThenCall([&] { ++calls; })
        .OnFinish([&] { ++finishes; });
    Frames(4);
    scene().Destroy(doomed);
    Frames(6);  // the doomed object's memory is reclaimed meanwhile
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(finishes, 1);
}

TEST_F(TweenTest, ATimelineIsFixedOnceItPlays) {
    auto& owner = Object("Owner");
    int calls = 0;
    TweenSequence s = tweens().NewSequence(owner).ThenWait(1.0f);
    Tween playing = tweens().MoveTo(owner, {1, 0, 0}, 1.0f);
    // One frame is enough to start both, after which s takes no more steps and playing cannot be
    // put into another sequence.
    Frames(1);
    s.ThenCall([&] { ++calls; });
    // Asserted because the next line indexes errors_.
    ASSERT_EQ(errors_.size(), 1u);
    EXPECT_NE(errors_[0].find("ThenCall refused"), std::string::npos) << errors_[0];

    TweenSequence fresh = tweens().NewSequence(owner).Then(playing);
    ASSERT_EQ(errors_.size(), 2u);
    EXPECT_NE(errors_[1].find("already plays"), std::string::npos) << errors_[1];
    EXPECT_EQ(fresh.length(), 0.0f);
    Frames(8);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(owner.position().x, 1.0f);  // the refused tween still plays on its own
}

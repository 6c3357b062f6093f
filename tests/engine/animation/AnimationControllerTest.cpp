/*
 * Drives AnimationController with state machines, clips and templates loaded from the test data
 * and checks the states, poses, events and warnings that result. Most tests attach a controller
 * through Animate() or Spawn(), run one step to let the default state start at time zero, then
 * change parameters and step on by known amounts. Events land in EventProbe, which appends to the
 * static list behind Calls(); warnings are gathered in warnings_ by a log sink, and errors in the
 * inherited errors_. SetUp() empties the static list, since it would otherwise carry over from one
 * test to the next.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <sstream>

#include "../EngineFixture.h"
#include "engine/EulerAngles.h"
#include "engine/TypeRegistry.h"
#include "engine/animation/AnimationController.h"

using engine::AnimationController;
using engine::AnimationStateMachine;
using engine::SceneObject;
using ::testing::HasSubstr;

namespace {

// A static list rather than a fixture member, because probes built from a template have no link to
// the fixture that reads the calls.
std::vector<std::string>& Calls() {
    static std::vector<std::string> calls;
    return calls;
}

// Receives animation events and writes each into Calls() as "label:Operation[:argument]".
class EventProbe : public engine::Behaviour {
public:
    std::string label = "p";
    float startAfter = 0.0f;  // schedules "StartAnimator" this long after creation

    void OnCreate() override {
        // With the default of 0 nothing is scheduled, so probes added by hand leave their
        // controller alone.
        if (startAfter > 0.0f) CallLater("StartAnimator", startAfter);
    }
    void Hit() { Note("Hit"); }
    void Count(int n) { Note("Count:" + std::to_string(n)); }
    void Scale(float f) {
        // A stream prints the shortest usual form, "0.5" or "7", where std::to_string would give
        // "0.500000" and "7.000000".
        std::ostringstream text;
        text << f;
        Note("Scale:" + text.str());
    }
    void Say(std::string s) { Note("Say:" + s); }
    // The std::string wrapper is needed: two plain character pointers cannot be joined with +.
    void Flag(bool b) { Note(std::string("Flag:") + (b ? "true" : "false")); }
    void Boom() { throw std::runtime_error("Boom went off"); }
    void Vanish() {
        // The call is written down before the object is destroyed, so the test can tell that the
        // event ran even though its receiver is gone afterwards.
        Note("Vanish");
        object().scene().Destroy(object());
    }
    // The result of the lookup is used unchecked, so an object that sets startAfter must carry an
    // AnimationController too.
    void StartAnimator() { FindComponent<AnimationController>()->SetEnabled(true); }

private:
    void Note(const std::string& what) { Calls().push_back(label + ":" + what); }
};

}  // namespace

// Events and CallLater find an operation by its string, so the spelling here has to match the data
// files and the name passed in OnCreate. Registering label and startAfter lets a template set
// them, as the Star template does.
ENGINE_REFLECT(EventProbe, "AnimationEventProbe") {
    ENGINE_FIELDS(type, label, startAfter)
        .Operation("Hit", &EventProbe::Hit)
        .Operation("Count", &EventProbe::Count)
        .Operation("Scale", &EventProbe::Scale)
        .Operation("Say", &EventProbe::Say)
        .Operation("Flag", &EventProbe::Flag)
        .Operation("Boom", &EventProbe::Boom)
        .Operation("Vanish", &EventProbe::Vanish)
        .Operation("StartAnimator", &EventProbe::StartAnimator);
}

class AnimationTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Calls().clear();
        // Some frames here are long on purpose; the engine would otherwise cut them to a third.
        engine().time().maximumDeltaTime = 10.0f;
        // Only warnings are kept here. Tests that expect a set number of them clear warnings_
        // first if earlier steps may have added some.
        engine().log().AddSink([this](engine::LogLevel level, const std::string& text) {
            if (level == engine::LogLevel::Warning) warnings_.push_back(text);
        });
    }
    // The machine is assigned after the component exists, and its default state begins in the next
    // engine step. Callers therefore step once before they ask for the state.
    AnimationController& Animate(SceneObject& object, const std::string& machine) {
        auto& controller = object.CreateComponent<AnimationController>();
        controller.SetStateMachine(
            engine().resources().Load<AnimationStateMachine>("animation/Machines/" + machine));
        return controller;
    }
    SceneObject& Spawn(const std::string& name) {
        auto made = engine().resources().LoadTemplate("animation/Templates/" + name);
        return scene().Instantiate(*made);
    }
    // currentState() is null while the controller is not running; "(none)" makes that case
    // comparable with a state name.
    static std::string StateOf(const AnimationController& controller) {
        const engine::AnimationState* state = controller.currentState();
        return state ? state->name : "(none)";
    }

    std::vector<std::string> warnings_;
};

TEST_F(AnimationTest, LoopingEventsFireOnceInOrderHoweverTheFramesFall) {
    // Beat loops every second: Hit at 0, Count(3) at 0.25, Scale(0.5) then Say("hi") at 0.5,
    // Flag(true) at 1. After 2.6 s: two whole loops and the third up to 0.6.
    const std::vector<std::string> loop = {"p:Hit", "p:Count:3", "p:Scale:0.5", "p:Say:hi", "p:Flag:true"};
    std::vector<std::string> expected;
    // The third pass drops the last entry, Flag at 1 s, because playback stops at 0.6 s of that
    // loop. That leaves 5 + 5 + 4 = 14 calls.
    for (int pass = 0; pass < 3; ++pass)
        expected.insert(expected.end(), loop.begin(), loop.end() - (pass == 2 ? 1 : 0));

    struct Case {
        const char* name;
        std::vector<float> frames;
    };
    // Ten frames of 0.25 s end exactly on 0.25, 0.5 and 1, where an event could be fired twice or
    // missed by a wrong boundary test; the last 0.1 s brings the total to the same 2.6 s as the
    // other cases.
    std::vector<float> onEventTimes(10, 0.25f);
    onEventTimes.push_back(0.1f);
    const Case cases[] = {
        {"small frames", std::vector<float>(26, 0.1f)},
        {"frames ending on event times", onEventTimes},
        {"frames ending on the loop wrap", {1.0f, 1.0f, 0.6f}},
        {"one long frame over two wraps", {2.5f, 0.1f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Calls().clear();
        SceneObject& dancer = scene().CreateObject("Dancer");
        dancer.CreateComponent<EventProbe>();
        Animate(dancer, "Beat");
        // This step's 0.1 s does not count towards the 2.6 s, as the state enters at time zero.
        engine().Step(0.1f);  // starts Beat at its beginning
        for (float frame : c.frames) engine().Step(frame);
        EXPECT_EQ(Calls(), expected);
        // The dancer goes before the next case, or its probe would keep adding calls to the shared
        // list.
        scene().Destroy(dancer);
    }
}

TEST_F(AnimationTest, OneShotEventsReachTheEnabledBehavioursOfTheObjectOnceEachAndAFailureEndsOnlyItself) {
    SceneObject& hero = scene().CreateObject("Hero");
    hero.CreateComponent<EventProbe>().label = "own";
    hero.CreateComponent<EventProbe>().label = "off";
    hero.FindComponent<EventProbe>();
    // Index 1 is the second probe, "off", since components are listed in the order they were
    // created here. The controller is added later and does not shift it.
    hero.components()[1]->SetEnabled(false);
    // The child's probe has the same operations, so a "child:" entry would show that events had
    // spread down the hierarchy.
    scene().CreateObject("Child", &hero).CreateComponent<EventProbe>().label = "child";
    Animate(hero, "OneShot");
    Steps(40, 0.1f);
    // Boom at 0.2 throws; Hit at the same time still runs; Scale's whole 7 reaches a float operation.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"own:Hit", "own:Scale:7"}));
    // A single error also shows that Boom was not called on the disabled probe or on the child's.
    ASSERT_EQ(errors_.size(), 1u);
    EXPECT_THAT(errors_[0], HasSubstr("Boom went off"));
}

TEST_F(AnimationTest, AnEventThatDestroysItsObjectEndsTheUpdateThere) {
    SceneObject& doomed = scene().CreateObject("Doomed");
    doomed.CreateComponent<EventProbe>();
    Animate(doomed, "Vanish");
    // The 3 s of frames run on well after the destruction, so a controller still updating a dead
    // object would show up as an extra call or an error.
    Steps(30, 0.1f);
    EXPECT_EQ(Calls(), std::vector<std::string>{"p:Vanish"});
    EXPECT_TRUE(errors_.empty());
}

TEST_F(AnimationTest, ATriggerStaysRaisedUntilATransitionTakesIt) {
    AnimationController& digit = Animate(scene().CreateObject("Digit"), "Fighter");
    engine().Step(0.1f);
    ASSERT_EQ(StateOf(digit), "Locked");
    digit.RaiseTrigger("isPunch");
    Steps(5, 0.1f);
    EXPECT_EQ(StateOf(digit), "Locked");  // no transition out of Locked tests isPunch
    EXPECT_TRUE(digit.IsTriggerRaised("isPunch"));

    digit.SetBool("locked", false);
    // Raised several frames ago, the trigger is still there when Idle is entered. The Idle to
    // Punch transition takes it, which lowers it again.
    engine().Step(0.1f);  // Locked to Idle, and Idle to Punch in the same update
    EXPECT_EQ(StateOf(digit), "Punch");
    EXPECT_FALSE(digit.IsTriggerRaised("isPunch"));

    Steps(10, 0.1f);  // Punch lasts 0.5 s and returns to Idle, which has nothing left to punch with
    EXPECT_EQ(StateOf(digit), "Idle");
}

TEST_F(AnimationTest, ExitTimesWaitForTheSourceStatesNormalisedTime) {
    struct Case {
        // The state to play in the "Timing" machine; each one leaves for "Next" by its own exit
        // time and, for some, the bool "go".
        const char* state;
        int goAfterFrame;  // -1: never
        int leavesInFrame;
        double timeInNext;  // normalised, carried over from the frame the exit fell in
    };
    const Case cases[] = {
        {"Once", -1, 2, 0.25},  // exit 0.75 of a one-shot clip, reached inside the second half second
        {"Loop", 1, 3, 0.0},    // exit 0.5 of a loop: go comes just after it, so the next loop's 1.5
        {"Held", 4, 5, 0.5},    // exit 1.5 passed before go: stays passed, leaves at once
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        AnimationController& timer = Animate(scene().CreateObject("Timer"), "Timing");
        engine().Step(0.5f);
        timer.Play(c.state);
        // Play() takes effect with this step, which leaves the state at time zero. Frame 1 below
        // therefore ends at 0.5 s and frame 2 at 1 s.
        engine().Step(0.5f);
        ASSERT_EQ(StateOf(timer), c.state);
        int frame = 1;
        for (; frame <= 10; ++frame) {
            engine().Step(0.5f);
            // The state is checked before "go" is set, so a "go" given after frame 1 can first be
            // seen by frame 2's update. Without a break the loop ends with frame at 11, which
            // fails the comparison below.
            if (StateOf(timer) == "Next") break;
            if (frame == c.goAfterFrame) timer.SetBool("go", true);
        }
        EXPECT_EQ(frame, c.leavesInFrame);
        // The part of the frame beyond the exit is spent in Next. For "Once" the exit at 0.75
        // falls in the frame from 0.5 to 1, leaving 0.25; for "Held" the exit is long past, so the
        // whole 0.5 s frame is carried over.
        EXPECT_NEAR(timer.normalizedTime(), c.timeInNext, 1e-9);
        scene().Destroy(timer.object());
    }
}

TEST_F(AnimationTest, AnyStateTransitionsLeaveEveryStateButRestartTheirTargetOnlyWhenAllowed) {
    // "Hit" is itself the target of an any-state transition, so it shows that such a state can
    // still be left for another one.
    for (const char* start : {"Idle", "Run", "Hit"}) {
        SCOPED_TRACE(start);
        AnimationController& body = Animate(scene().CreateObject("Body"), "Reactions");
        engine().Step(0.1f);
        body.Play(start);
        engine().Step(0.1f);
        ASSERT_EQ(StateOf(body), start);
        body.RaiseTrigger("isDeath");
        engine().Step(0.1f);
        EXPECT_EQ(StateOf(body), "Death");
        EXPECT_FALSE(body.IsTriggerRaised("isDeath"));
        scene().Destroy(body.object());
    }

    AnimationController& body = Animate(scene().CreateObject("Body"), "Reactions");
    engine().Step(0.1f);
    body.RaiseTrigger("isDeath");
    Steps(3, 0.25f);
    body.RaiseTrigger("isDeath");  // Death may not restart itself: the trigger waits
    engine().Step(0.25f);
    EXPECT_EQ(StateOf(body), "Death");
    // Four quarter-second steps have passed since Death was entered, counting the one that entered
    // it. A restart in the last step would have put the time back near the beginning.
    EXPECT_NEAR(body.normalizedTime(), 1.0, 1e-6);
    EXPECT_TRUE(body.IsTriggerRaised("isDeath"));

    AnimationController& other = Animate(scene().CreateObject("Other"), "Reactions");
    engine().Step(0.1f);
    other.Play("Hit");
    Steps(4, 0.1f);
    other.RaiseTrigger("isHit");  // Hit may restart itself
    engine().Step(0.1f);
    EXPECT_EQ(StateOf(other), "Hit");
    // The step that restarts Hit also plays its 0.1 s, giving 0.1. Without the restart the time
    // would have gone on from the four steps before.
    EXPECT_NEAR(other.normalizedTime(), 0.1, 1e-6);
}

TEST_F(AnimationTest, ADisabledControllerIdlesUntilADelayedCallEnablesIt) {
    // The star's controller starts disabled; its probe enables it 2 s after creation.
    SceneObject& star = Spawn("Star");
    const AnimationController& controller = *star.FindComponent<AnimationController>();
    // These steps end at 1.5 s, short of the 2 s delay, so the object must still stand at the
    // template's x of 5 with no event fired.
    Steps(3, 0.5f);
    EXPECT_EQ(StateOf(controller), "(none)");
    EXPECT_EQ(star.localPosition().x, 5.0f);
    EXPECT_TRUE(Calls().empty());

    engine().Step(0.5f);  // 2 s: Slide starts at its beginning
    EXPECT_EQ(StateOf(controller), "Slide");
    // The call and the controller's first update fall in the same step, so the clip's first key
    // and its event at time zero are already applied.
    EXPECT_EQ(star.localPosition().x, 0.0f);
    EXPECT_EQ(Calls(), std::vector<std::string>{"star:Hit"});
    engine().Step(0.5f);
    EXPECT_NEAR(star.localPosition().x, 5.0f, 1e-5);
}

TEST_F(AnimationTest, ClipsMoveTheObjectAndItsDescendantsByPath) {
    SceneObject& rig = Spawn("Rig");
    SceneObject& arm = *rig.FindChild("Arm");
    SceneObject& hand = *rig.FindChild("Arm/Hand");
    // The first step starts the clip and binds its paths without advancing it, so the rows below
    // count from zero. Binding warns once, not on each frame.
    engine().Step(0.25f);
    ASSERT_EQ(warnings_.size(), 1u);  // the curve on "Missing/Path" is left out, the others play
    EXPECT_THAT(warnings_[0], HasSubstr("Missing/Path"));

    struct Row {
        float time;
        glm::vec3 handPosition;
        float handYaw;   // keys 0 and 270: the Euler angle itself is interpolated, not the shortest turn
        bool armActive;  // steps off at 0.5
        float rigScale;
    };
    // The values run evenly over one second: at 0.25 the yaw is a quarter of 270, or 67.5. Turning
    // the shortest way from 0 to 270 would pass through 315 at the halfway row instead of 135.
    const Row rows[] = {
        {0.25f, {0.5f, 1, 0}, 67.5f, true, 1.5f},
        {0.5f, {1, 2, 0}, 135.0f, false, 2.0f},
        {0.75f, {1.5f, 3, 0}, 202.5f, false, 2.5f},
        {2.0f, {2, 4, 0}, 270.0f, false, 3.0f},  // held at the last keys once the clip has ended
    };
    float now = 0.0f;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.time);
        // Row times are absolute, so each step covers the difference; the last one is 1.25 s long
        // and runs past the end of the clip.
        engine().Step(row.time - now);
        now = row.time;
        // The hand goes on moving after Arm is switched off at 0.5, so curves are applied to
        // inactive descendants as well.
        EXPECT_NEAR(glm::distance(hand.localPosition(), row.handPosition), 0.0f, 1e-5f);
        EXPECT_NEAR(engine::QuatToEuler(hand.localRotation()).y, row.handYaw, 1e-3f);
        EXPECT_EQ(arm.activeSelf(), row.armActive);
        EXPECT_NEAR(rig.localScale().x, row.rigScale, 1e-5f);
    }
}

TEST_F(AnimationTest, SwitchingOffRewindsButValuesSetWhileOffAreKeptForTheStart) {
    SceneObject& digit = scene().CreateObject("Digit");
    AnimationController& controller = Animate(digit, "Fighter");
    engine().Step(0.1f);
    controller.SetBool("locked", false);
    // Neither value set here is the default, so the checks after switching off can tell a rewind
    // from a value left alone.
    controller.SetInteger("lane", 5);
    engine().Step(0.1f);
    ASSERT_EQ(StateOf(controller), "Idle");

    digit.SetActive(false);
    EXPECT_EQ(StateOf(controller), "(none)");
    // Switching off brings back the machine's defaults, true and 2, at once and without waiting
    // for a step.
    EXPECT_TRUE(controller.GetBool("locked"));
    EXPECT_EQ(controller.GetInteger("lane"), 2);
    // Raised after the rewind, the trigger must survive it. It is still up at the end because the
    // machine starts in Locked, which does not use it.
    controller.RaiseTrigger("isPunch");
    Steps(3, 0.1f);
    EXPECT_EQ(StateOf(controller), "(none)");

    digit.SetActive(true);
    engine().Step(0.1f);
    EXPECT_EQ(StateOf(controller), "Locked");
    EXPECT_TRUE(controller.IsTriggerRaised("isPunch"));
}

TEST_F(AnimationTest, ATransitionWithADurationFadesFromThePoseItLeft) {
    SceneObject& mover = scene().CreateObject("Mover");
    AnimationController& controller = Animate(mover, "Fade");  // A holds x at 0, B at 10
    engine().Step(0.25f);
    controller.RaiseTrigger("go");
    engine().Step(0.25f);
    EXPECT_EQ(StateOf(controller), "B");
    EXPECT_TRUE(controller.inTransition());
    // The current state is B as soon as the fade begins, while the pose is still a mix. After 0.25
    // s of a one-second fade x is a quarter of the way from 0 to 10.
    EXPECT_NEAR(mover.localPosition().x, 2.5f, 1e-5f);
    engine().Step(0.25f);
    EXPECT_NEAR(mover.localPosition().x, 5.0f, 1e-5f);
    // This brings the fade to its full second, so x is compared exactly: nothing of A's pose may
    // remain in the mix.
    engine().Step(0.5f);
    EXPECT_FALSE(controller.inTransition());
    EXPECT_EQ(mover.localPosition().x, 10.0f);
}

TEST_F(AnimationTest, MisusedNamesWarnWithTheObjectAndTheStateMachineAndChangeNothing) {
    AnimationController& controller = Animate(scene().CreateObject("Digit"), "Fighter");
    engine().Step(0.1f);
    struct Case {
        // Each call refers to the one controller by reference, so a change made by any of them
        // would still be visible in the checks after the loop.
        std::function<void()> misuse;
        const char* problem;
    };
    const Case cases[] = {
        {[&] { controller.SetBool("nope", false); }, "'nope': the state machine has no such parameter"},
        {[&] { controller.SetInteger("isPunch", 1); }, "'isPunch' as a integer: it is a trigger"},
        {[&] { controller.RaiseTrigger("locked"); }, "'locked' as a trigger: it is a bool"},
        {[&] { controller.Play("Nowhere"); }, "'Nowhere': the state machine has no such state"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.problem);
        warnings_.clear();
        c.misuse();
        ASSERT_EQ(warnings_.size(), 1u);
        EXPECT_THAT(warnings_[0], HasSubstr("'Digit' (animation/Machines/Fighter)"));
        EXPECT_THAT(warnings_[0], HasSubstr(c.problem));
    }
    // A wrongly accepted call might act only at the next update, so one more step runs before the
    // state and parameters are compared.
    engine().Step(0.1f);
    EXPECT_EQ(StateOf(controller), "Locked");
    EXPECT_TRUE(controller.GetBool("locked"));
    EXPECT_FALSE(controller.IsTriggerRaised("isPunch"));

    warnings_.clear();
    // With no machine set there are no parameters to look in, and the warning must say so instead
    // of blaming the name.
    scene().CreateObject("Bare").CreateComponent<AnimationController>().RaiseTrigger("isHit");
    ASSERT_EQ(warnings_.size(), 1u);
    EXPECT_THAT(warnings_[0], HasSubstr("it has no state machine"));
}

TEST_F(AnimationTest, TheDumpShowsTheStateMachineTheStateAndTheParameters) {
    AnimationController& controller = Animate(scene().CreateObject("Digit"), "Fighter");
    engine().Step(0.1f);
    controller.RaiseTrigger("isPunch");
    const engine::TypeInfo& type = *controller.typeInfo();
    const engine::WriteContext context;
    // A field's write function takes the Reflected base, so the controller is converted to it
    // before use.
    const auto* self = static_cast<const engine::Reflected*>(&controller);
    // The machine is written as its resource path, not as its contents.
    EXPECT_EQ(type.FindField("stateMachine")->write(self, context), engine::DataValue("animation/Machines/Fighter"));
    const engine::DataValue shown = type.FindField("playback")->write(self, context);
    ASSERT_TRUE(shown.Contains("state") && shown.Contains("parameters"));
    EXPECT_EQ(*shown.Find("state"), engine::DataValue("Locked"));
    engine::DataValue parameters = engine::DataValue::Object();
    parameters.Set("isPunch", true);
    parameters.Set("locked", true);
    // The expected lane is the machine's default of 2, untouched by this test, so the dump covers
    // parameters that were not set as well as the raised trigger.
    parameters.Set("lane", 2);
    EXPECT_EQ(*shown.Find("parameters"), parameters);
}

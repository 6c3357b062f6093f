/*
 * Checks when behaviours get their callbacks and when scene objects come and go. Most tests add
 * Recorder components, run whole frames with Steps, and compare the journal of "name:callback"
 * entries or the tick counters. Changes are made between frames or, through the Killer and Meddler
 * behaviours, in the middle of a tick, where the list being walked is at stake. The last two tests
 * turn to placement under a parent and to Euler angles.
 */
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "engine/EulerAngles.h"

using engine::Handle;
using engine::SceneObject;
using Journal = std::vector<std::string>;

TEST_F(EngineTest, CallbacksOfTheFirstFramesComeInTheDocumentedOrder) {
    AddRecorder("a");
    EXPECT_EQ(journal(), Journal{"a:create"});
    // With the physics step equal to the frame time, each of the two frames ticks physics exactly
    // once, which makes the whole journal predictable.
    engine().time().fixedDeltaTime = 0.05f;
    Steps(2, 0.05f);
    EXPECT_EQ(journal(), (Journal{"a:create", "a:first", "a:physics", "a:frame", "a:late", "a:physics", "a:frame",
                                  "a:late"}));
}

TEST_F(EngineTest, InactiveObjectsAreCreatedWhenFirstActivatedAndNotTickedBefore) {
    SceneObject& parent = scene().CreateObject("parent");
    parent.SetActive(false);
    // The child is active itself but sits under an inactive parent, so even its create callback
    // waits until the parent is switched on.
    AddRecorder("child", &parent);
    Steps(2);
    EXPECT_TRUE(journal().empty());
    parent.SetActive(true);
    EXPECT_EQ(journal(), Journal{"child:create"});
    Steps(1);
    EXPECT_EQ(journal()[1], "child:first");
    EXPECT_EQ(journal().back(), "child:late");
}

TEST_F(EngineTest, AFailingCallbackEndsOnlyItselfAndIsReported) {
    Recorder& broken = AddRecorder("broken");
    broken.label = "broken";
    broken.failOnFrame = true;
    Recorder& healthy = AddRecorder("healthy");
    std::vector<std::string> where;
    engine().onError = [&](const std::string& w, const std::string&) { where.push_back(w); };
    Steps(3);
    EXPECT_EQ(healthy.frames, 3);
    // The failing tick is still entered on each of the three frames: an exception does not switch
    // the behaviour off, and healthy, which comes after it, loses no tick.
    EXPECT_EQ(broken.frames, 3);
    EXPECT_EQ(errors_, (std::vector<std::string>(3, "broken broke its frame tick")));
    EXPECT_EQ(where, (std::vector<std::string>(3, "frame tick")));
}

// Destroys its victim from inside its own frame tick.
class Killer : public engine::Behaviour {
public:
    // A handle turns false once its object is destroyed, so the check in OnFrame makes the later
    // frames do nothing; a plain pointer would dangle there.
    Handle<SceneObject> victim;
    void OnFrame() override {
        if (victim) scene().Destroy(*victim);
    }
    engine::Scene& scene() { return object().scene(); }
};

TEST_F(EngineTest, AnObjectDestroyedDuringATickVanishesAtOnce) {
    Killer& killer = scene().CreateObject("killer").CreateComponent<Killer>();
    Recorder& victim = AddRecorder("victim");
    AddRecorder("child", &victim.object());
    Handle<SceneObject> victimHandle = &victim.object();
    Handle<Recorder> recorderHandle = &victim;
    killer.victim = victimHandle;
    Steps(1);  // first frames only run, then the killer's frame tick destroys the victim
    EXPECT_FALSE(victimHandle);
    EXPECT_FALSE(recorderHandle);
    EXPECT_EQ(scene().FindByName("victim"), nullptr);
    EXPECT_EQ(scene().FindFirst<Recorder>(), nullptr);
    // The killer was created first and so ticks first, which is why the victim never reaches its
    // frame tick. The child goes down with its parent, and each gets its destroyed callback
    // exactly once.
    EXPECT_EQ(std::count(journal().begin(), journal().end(), "victim:frame"), 0);
    EXPECT_EQ(std::count(journal().begin(), journal().end(), "victim:destroyed"), 1);
    EXPECT_EQ(std::count(journal().begin(), journal().end(), "child:destroyed"), 1);
    Steps(2);  // the reclaimed memory is never touched again
    EXPECT_EQ(scene().roots().size(), 1u);
}

// From inside its frame tick: attaches enough behaviours to move the scene's tick list, and
// switches one behaviour off and another back on.
class Meddler : public engine::Behaviour {
public:
    Handle<Recorder> off, on;
    int spawn = 0;
    void OnFrame() override {
        // Counts spawn down to 0, so the objects are created on one frame only and not again on
        // the next.
        for (; spawn > 0; --spawn) object().scene().CreateObject("spawned").CreateComponent<Recorder>();
        if (off) off->SetEnabled(false);
        if (on) on->SetEnabled(true);
    }
};

TEST_F(EngineTest, ChangesMadeDuringATickReachTheRestOfThatFramesTicks) {
    Recorder& before = AddRecorder("before");
    Meddler& meddler = scene().CreateObject("meddler").CreateComponent<Meddler>();
    Recorder& after = AddRecorder("after");
    Recorder& switchedOff = AddRecorder("switchedOff");
    Recorder& switchedOn = AddRecorder("switchedOn");
    // Gets the first callbacks out of the way, leaving each counter at 1, so that the next frame
    // shows only the effect of the meddling.
    Steps(1);
    switchedOn.SetEnabled(false);
    meddler.spawn = 300;
    meddler.off = &switchedOff;
    meddler.on = &switchedOn;
    journal().clear();
    Steps(1);
    const auto frames = [&](const std::string& name) {
        return std::count(journal().begin(), journal().end(), name + ":frame");
    };
    EXPECT_EQ(frames("before"), 1);
    EXPECT_EQ(frames("after"), 1);        // its place in the moved list is still walked
    EXPECT_EQ(frames("switchedOff"), 0);  // off before its turn came
    EXPECT_EQ(frames("switchedOn"), 1);   // back on before its turn came
    EXPECT_EQ(frames("spawned"), 0);      // new ones start on the next frame, after their first
    EXPECT_EQ(std::count(journal().begin(), journal().end(), "spawned:first"), 0);
    Steps(1);
    // The journal has not been cleared since the meddled frame, but that frame added no spawned
    // entry, so 300 means one tick for each new object.
    EXPECT_EQ(frames("spawned"), 300);
    EXPECT_EQ(after.frames, 3);
    EXPECT_EQ(before.frames, 3);
}

TEST_F(EngineTest, DestroyAtTheEndOfTheFrameWaitsForTheFrameToFinish) {
    Recorder& r = AddRecorder("late");
    Steps(1);
    // Passing false puts the destruction off. The reference r may be used up to the next Steps,
    // after which the object is gone and can only be looked up by name.
    scene().Destroy(r.object(), false);
    EXPECT_FALSE(r.destroyed());
    Steps(1);
    EXPECT_EQ(scene().FindByName("late"), nullptr);
}

TEST_F(EngineTest, FindFirstSeesOnlyActiveObjects) {
    Recorder& hidden = AddRecorder("hidden");
    hidden.object().SetActive(false);
    EXPECT_EQ(scene().FindFirst<Recorder>(), nullptr);
    Recorder& shown = AddRecorder("shown");
    EXPECT_EQ(scene().FindFirst<Recorder>(), &shown);
    EXPECT_EQ(scene().FindFirst<Linker>(), nullptr);
}

TEST_F(EngineTest, PhysicsTicksFollowTheTimeScaleAndFrameTicksDoNot) {
    struct Case {
        float scale;
        int physicsTicks;
    };
    // Thirty frames make one second, so 50 ticks at scale 1 mean a physics step of 0.02 s. At
    // scale 0.3 that second holds 0.3 s of scaled time, and 0.3 / 0.02 = 15 ticks; at scale 0 no
    // time passes for physics.
    for (const Case c : {Case{1.0f, 50}, Case{0.3f, 15}, Case{0.0f, 0}}) {
        Recorder& r = AddRecorder("r");
        Steps(1);  // first frame at scale 1 (physics may tick once it is due)
        // The opening frame may already have ticked physics, so only the ticks after it are
        // counted. Frame ticks are not corrected this way, hence 31 below.
        const int before = r.physicsTicks;
        engine().time().SetTimeScale(c.scale);
        Steps(30);  // one second of frames
        EXPECT_EQ(r.physicsTicks - before, c.physicsTicks) << "time scale " << c.scale;
        EXPECT_EQ(r.frames, 31);
        engine().time().SetTimeScale(1.0f);
        scene().Destroy(r.object());
    }
}

TEST_F(EngineTest, ALongFrameIsCappedForPhysics) {
    Recorder& r = AddRecorder("r");
    Steps(1, 5.0f);
    // At 0.02 s a step, 5 s would take about 250 ticks; 17 ticks cover at most 0.34 s, so most of
    // the long frame is dropped.
    EXPECT_LE(r.physicsTicks, 17);
}

TEST_F(EngineTest, FocusAndQuitReachCreatedBehaviours) {
    AddRecorder("a");
    // No frame has run yet, so being created is enough to receive these two; the first callback is
    // not needed.
    engine().SetFocus(false);
    engine().Quit();
    EXPECT_EQ(journal(), (Journal{"a:create", "a:focus:false", "a:quit"}));
}

TEST_F(EngineTest, ReparentingKeepsTheWorldPlacementWhenAsked) {
    SceneObject& parent = scene().CreateObject("parent");
    parent.SetPosition({10, 0, 0});
    parent.SetEulerAngles({0, 90, 0});
    parent.SetLocalScale({2, 2, 2});
    SceneObject& child = scene().CreateObject("child");
    child.SetPosition({10, 0, 5});
    // With true the local values are worked out anew: the offset (0, 0, 5) turned back by 90
    // degrees about y is (-5, 0, 0), halved by the parent's scale to (-2.5, 0, 0), and the local
    // scale becomes 0.5.
    child.SetParent(&parent, true);
    EXPECT_NEAR(glm::distance(child.position(), glm::vec3(10, 0, 5)), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::distance(child.lossyScale(), glm::vec3(1, 1, 1)), 0.0f, 1e-4f);
    // With false the local values are kept, so without a parent they become the world placement
    // and the child moves.
    child.SetParent(nullptr, false);
    EXPECT_NEAR(glm::distance(child.position(), child.localPosition()), 0.0f, 1e-6f);
}

TEST(EulerAngles, TurnAboutZThenXThenY) {
    // 90 degrees about x tips local up onto +z; the turn about y then carries it onto +x.
    const glm::quat q = engine::EulerToQuat({90, 90, 0});
    const glm::vec3 up = q * glm::vec3(0, 1, 0);
    EXPECT_NEAR(glm::distance(up, glm::vec3(1, 0, 0)) , 0.0f, 1e-5f);
    // The way back must give y as 200, not as the equal turn of -160, and x stays well below 90,
    // where the three angles would no longer be unique.
    const glm::vec3 back = engine::QuatToEuler(engine::EulerToQuat({30, 200, 10}));
    EXPECT_NEAR(back.x, 30, 1e-3f);
    EXPECT_NEAR(back.y, 200, 1e-3f);
    EXPECT_NEAR(back.z, 10, 1e-3f);
}

/*
 * Places a runner and one kind of track piece in a scene, steps a few frames and checks what the
 * contact did. The pieces find the runner through trigger boxes, so these tests set positions and
 * let frames pass instead of calling the pieces. The stick man has no trigger here and is called
 * directly by operation name.
 */
#include "PlayerFixture.h"
#include "engine/physics/Collider.h"
#include "gameplay/BarrierClamp.h"
#include "gameplay/BarrierScript.h"
#include "gameplay/StickMan.h"
#include "gameplay/marevKorku.h"

namespace {

class TrackPiecesTest : public PlayerTest {
protected:
    engine::SceneObject& Runner(const glm::vec3& at, const std::string& tag = "Character") {
        engine::SceneObject& runner = Build({{"name", "Runner"}, {"tag", tag},
                                             {"components", {{{"type", "BoxCollider"}, {"fields", {{"isTrigger", true}}}}}}});
        runner.SetPosition(at);
        return runner;
    }
    // The string names both the object and its component, so it has to match T: the result of
    // FindComponent is dereferenced unchecked.
    template <class T>
    T& Piece(const char* type, const glm::vec3& at, const nlohmann::json& box = {{"isTrigger", true}}) {
        engine::SceneObject& piece = Build({{"name", type},
                                            {"components", {{{"type", "BoxCollider"}, {"fields", box}}, {{"type", type}}}}});
        piece.SetPosition(at);
        return *piece.FindComponent<T>();
    }
};

TEST_F(TrackPiecesTest, BarrierPushesTheRunnerAwayFromItsSideAndForward) {
    struct Case {
        float barrierX, runnerX, expectedX;
    };
    for (const Case c : {Case{2.0f, 1.5f, -0.5f}, Case{-2.0f, -1.5f, 0.5f}}) {
        SCOPED_TRACE(c.barrierX);
        // Each case gets a fresh scene, so the runner and barrier of the first cannot touch those
        // of the second.
        TearDown();
        SetUp();
        engine::SceneObject& runner = Runner({c.runnerX, 0.0f, 10.0f});
        Piece<BarrierScript>("BarrierScript", {c.barrierX, 0.0f, 10.0f});
        Frames(8);
        EXPECT_NEAR(runner.position().x, c.expectedX, 1e-4f);
        EXPECT_NEAR(runner.position().z, 11.0f, 1e-4f);
    }
}

// The runner stands where the barrier test has it pushed from 1.5 to -0.5; only the tag differs,
// so the tag alone decides.
TEST_F(TrackPiecesTest, PiecesIgnoreAnythingButTheCharacter) {
    engine::SceneObject& other = Runner({1.5f, 0.0f, 10.0f}, "Untagged");
    Piece<BarrierScript>("BarrierScript", {2.0f, 0.0f, 10.0f});
    Piece<BarrierClamp>("BarrierClamp", {0.0f, 0.0f, 10.0f}, {{"isTrigger", true}, {"size", {2, 2, 2}}});
    Frames(8);
    EXPECT_EQ(other.position(), glm::vec3(1.5f, 0.0f, 10.0f));
    EXPECT_EQ(Lines("Character"), 0);
}

TEST_F(TrackPiecesTest, ClampZoneHoldsTheRunnerInsideItsBoxWhileItStays) {
    engine::SceneObject& runner = Runner({1.2f, 0.5f, 10.0f});
    // The box is 2 wide around x 0 and so reaches from -1 to 1: x 1.2 is pulled back to 1, while y
    // and z stay as they were.
    Piece<BarrierClamp>("BarrierClamp", {0.0f, 0.0f, 10.0f}, {{"isTrigger", true}, {"size", {2, 2, 4}}});
    Frames(3);
    EXPECT_EQ(runner.position(), glm::vec3(1.0f, 0.5f, 10.0f));
    EXPECT_GE(Lines("Character"), 1);
}

TEST_F(TrackPiecesTest, FearTriggerPlaysKorkuOnEveryListedFigure) {
    auto machine = engine().resources().Load<engine::AnimationStateMachine>("Animations/Fear");
    marevKorku& fear = Piece<marevKorku>("marevKorku", {0.0f, 0.0f, 10.0f});
    for (int i = 0; i < 2; ++i) {
        auto& figure = scene().CreateObject("Figure").CreateComponent<engine::AnimationController>();
        figure.SetStateMachine(machine);
        fear.animators.emplace_back(&figure);
    }
    Frames(1);
    // The runner comes last, so the list of figures is already full when it enters the trigger.
    Runner({0.0f, 0.0f, 10.0f});
    Frames(2);
    for (const auto& figure : fear.animators) EXPECT_EQ(figure->currentState()->name, "korku");
}

TEST_F(TrackPiecesTest, StickManFightStopsThePunch) {
    auto& stick = scene().CreateObject("Stick");
    auto& animator = stick.CreateComponent<engine::AnimationController>();
    StickMan& man = stick.CreateComponent<StickMan>();
    // Wired by hand because the component is created in code, without JSON fields to fill the
    // reference.
    man.animator = &animator;
    animator.SetBool("isPunch", true);
    EXPECT_TRUE(engine::CallOperation(man, "Fight", engine::Argument{}));
    EXPECT_TRUE(man.isAnim);
    EXPECT_EQ(Lines("asd"), 1);
}

}  // namespace

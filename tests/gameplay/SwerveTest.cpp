/*
 * Checks how pointer drags become sideways runner movement, from queued input events through to
 * world position. Each test queues pointer events, steps frames so the input component turns them
 * into a per-frame drag, and then reads that drag or the position of a runner built from JSON
 * data. Position expectations assume frames of 1/30 second. A runner moves only once gameplay has
 * been entered, so the tests call EnterGameplay before expecting any motion. The last test covers
 * loading instead, checking which field values are refused.
 */
#include "PlayerFixture.h"
#include "engine/DataError.h"
#include "gameplay/SwerveInputSystem.h"

namespace {

class SwerveTest : public PlayerTest {
protected:
    void SetUp() override {
        PlayerTest::SetUp();
        input_ = &scene().CreateObject("Input").CreateComponent<SwerveInputSystem>();
    }
    // The values pass through Build as data, so they must satisfy the load checks, such as a speed
    // above 0. The width becomes the mesh bounds' x size, half of which is taken off clampX to
    // limit the runner's centre.
    engine::SceneObject& Runner(float swerveSpeed, float clampX, float speed, float width = 1.0f) {
        return Build({{"name", "Runner"},
                      {"components",
                       {{{"type", "MeshDrawer"}, {"fields", {{"boundsSize", {width, 1, 1}}}}},
                        {{"type", "SwerveMovement"},
                         {"fields", {{"swerveSpeed", swerveSpeed}, {"clampPositionx", clampX}, {"speed", speed}}}}}}});
    }
    // Only queues the event; a test must step a frame before its effect can be read.
    void Pointer(engine::PointerPhase phase, float x) {
        engine().System<engine::Input>().QueueEvent(phase, {x, 600.0f});
    }
    SwerveInputSystem* input_ = nullptr;
};

TEST_F(SwerveTest, DragIsThePointerMovementOfTheLastFrame) {
    struct Step {
        engine::PointerPhase phase;
        float x;
        float moveFactor;
    };
    using P = engine::PointerPhase;
    // A press sets a new reference point: going from Up at 100 to Down at 300 gives 0, not 200.
    // Only moves while pressed count, so 500 to 450 gives -50.
    const Step steps[] = {{P::Down, 100, 0}, {P::Up, 100, 0},  {P::Down, 300, 0}, {P::Move, 500, 200},
                          {P::Move, 450, -50}, {P::Up, 450, 0}, {P::Down, 50, 0}};
    for (const Step& step : steps) {
        Pointer(step.phase, step.x);
        Frames(1);
        EXPECT_FLOAT_EQ(input_->MoveFactorX(), step.moveFactor) << step.x;
    }
    Frames(1);  // held still
    EXPECT_FLOAT_EQ(input_->MoveFactorX(), 0.0f);
}

TEST_F(SwerveTest, MovesOnlyDuringGameplayAndClampsTheStep) {
    engine::SceneObject& runner = Runner(0.1f, 10.0f, 3.0f);
    Pointer(engine::PointerPhase::Down, 100);
    Frames(1);
    Pointer(engine::PointerPhase::Move, 300);
    Frames(1);
    EXPECT_EQ(runner.position(), glm::vec3(0.0f));  // not in gameplay yet
    EnterGameplay();
    const glm::vec3 before = runner.position();
    Frames(1);  // the pointer held still: no drag, straight ahead
    EXPECT_NEAR(runner.position().x - before.x, 0.0f, 1e-5f);
    Pointer(engine::PointerPhase::Move, 500);
    Frames(1);
    // The drag from 300 to 500 is 200, so the side step is 200 * 0.1 / 30, about 0.67. The z check
    // below spans two frames because the held frame also advanced.
    EXPECT_NEAR(runner.position().x - before.x, 200 * 0.1f / 30.0f, 1e-4f);
    EXPECT_NEAR(runner.position().z - before.z, 2 * 3.0f / 30.0f, 1e-4f);
    Pointer(engine::PointerPhase::Move, 900);
    Frames(1);
    EXPECT_NEAR(runner.position().x - before.x, 200 * 0.1f / 30.0f + 1.0f, 1e-4f);  // 1.33 cut to 1
}

TEST_F(SwerveTest, KeepsTheRunnersSidesOnTheTrack) {
    for (const float width : {1.0f, 2.0f}) {
        SCOPED_TRACE(width);
        engine::SceneObject& runner = Runner(30.0f, 3.0f, 1.0f, width);
        runner.FindComponent<SwerveMovement>()->speed = 0.0f;  // as the fight stops it; data may not
        EnterGameplay();
        Pointer(engine::PointerPhase::Down, 0);
        for (int i = 1; i <= 10; ++i) {
            Pointer(engine::PointerPhase::Move, 100.0f * static_cast<float>(i));
            Frames(1);
        }
        // Ten steps of at most 1 would overshoot, so the side limit decides: 2.5 for width 1 and 2
        // for width 2.
        EXPECT_FLOAT_EQ(runner.position().x, 3.0f - width / 2.0f);
        EXPECT_FLOAT_EQ(runner.position().z, 0.0f);  // speed 0 still swerves but does not advance
        // Releasing the pointer and destroying the runner lets the next width start with a fresh
        // press and a single runner.
        Pointer(engine::PointerPhase::Up, 0);
        Frames(1);
        scene().Destroy(runner);
    }
}

TEST_F(SwerveTest, StoppedMovementStaysStopped) {
    engine::SceneObject& runner = Runner(0.1f, 3.0f, 5.0f);
    EnterGameplay();
    runner.FindComponent<SwerveMovement>()->isMovement = false;
    // At speed 5, five frames would otherwise carry the runner about 0.83 forward.
    Frames(5);
    EXPECT_EQ(runner.position(), glm::vec3(0.0f));
}

}  // namespace

// Values a designer may type that parse but cannot play: a speed of 0 or below never reaches the
// finish, and a negative step bound turns the clamp of a frame's side step upside down.
TEST_F(SwerveTest, ATemplateAsksForNoSpeedOrANegativeStepBoundIsRefusedNamingTheField) {
    struct Case {
        const char* field;
        double value;
        const char* message;  // empty: accepted
    };
    // The values sit on both sides of each limit: speed excludes 0, while maxSwerveAmount allows
    // it.
    const Case cases[] = {
        {"speed", 0.0, "test: object 'Runner': field 'speed': must be above 0"},
        {"speed", -8.0, "field 'speed': must be above 0 (at 0 or below the player never reaches the finish), not -8"},
        {"speed", 0.001, ""},
        {"maxSwerveAmount", -0.5, "test: object 'Runner': field 'maxSwerveAmount': must be 0 or more"},
        {"maxSwerveAmount", 0.0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + std::to_string(c.value));
        const nlohmann::json root = {
            {"name", "Runner"}, {"components", {{{"type", "SwerveMovement"}, {"fields", {{c.field, c.value}}}}}}};
        if (*c.message == '\0') {
            EXPECT_NO_THROW(Build(root));
            continue;
        }
        try {
            Build(root);
            ADD_FAILURE() << "accepted";
        } catch (const engine::DataError& error) {
            // A substring match, so a case may list just the part of the message it cares about.
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
        }
    }
}

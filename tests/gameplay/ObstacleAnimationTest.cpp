/*
 * Checks how five obstacle behaviours move their objects over game time, first on bare objects and
 * then on the shipped obstacle templates. A test makes an object, attaches the behaviour, lets
 * RunTo step the engine to a chosen moment and compares the local pose with the one expected
 * there. The probe times come from the phase lengths of a pass, so they land where the object
 * holds still. Log lines above Info gather in a shared list that several tests require to be empty
 * at the end. Tests that loop over cases call SetUp again for a fresh engine and must set the
 * clock back themselves.
 */
#include "TestDirectory.h"
#include <gtest/gtest.h>

#include <filesystem>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <vector>

#include "engine/Engine.h"
#include "engine/EulerAngles.h"
#include "engine/SceneObject.h"
#include "engine/animation/AnimationController.h"
#include "gameplay/HammerAnim.h"
#include "gameplay/Obs5.h"
#include "gameplay/RotateScript.h"
#include "gameplay/SpearAnim.h"
#include "gameplay/StarsAnim.h"

namespace {

// Short frames of an exact binary length, so probe times fall where they say and a pass
// boundary costs at most a sliver of a frame.
constexpr float kFrame = 1.0f / 64.0f;

class ObstacleAnimationTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine_.reset();  // before the next one is made, which becomes the current engine
        errors_.clear();
        engine::EngineConfig config;
        config.resourceRoots = {DR_ASSETS_DIR};
        config.homeDirectory = TestDirectory("world-obstacles");
        config.echoLog = false;
        engine_ = std::make_unique<engine::Engine>(config);
        // Warnings count as well as errors here: anything but Info makes a test that checks the
        // list fail.
        engine_->log().AddSink([this](engine::LogLevel level, const std::string& text) {
            if (level != engine::LogLevel::Info) errors_.push_back(text);
        });
    }
    // The parent is turned 45 degrees about y, so a behaviour that wrote world rotation or
    // position instead of local would miss the expected pose. The rest angles are local Euler
    // degrees.
    engine::SceneObject& Make(const glm::vec3& restDegrees = glm::vec3(0.0f)) {
        engine::SceneObject& parent = engine_->scene().CreateObject("Track");
        parent.SetLocalEulerAngles({0.0f, 45.0f, 0.0f});
        engine::SceneObject& object = engine_->scene().CreateObject("Obstacle", &parent);
        object.SetLocalEulerAngles(restDegrees);
        return object;
    }
    // Advances the clock to `seconds` of game time since the first step (the first frame).
    void RunTo(float seconds) {
        // Stops at the frame nearest to the requested time; the half frame absorbs times that fall
        // between frames. For 2.1 s it makes 134 steps and stops at 2.09375 s. The clock only
        // moves forward, so probes must come in rising order, and a time already passed steps
        // nothing.
        while (elapsed_ + kFrame / 2 < seconds) {
            engine_->Step(kFrame);
            elapsed_ += kFrame;
        }
    }
    // A quaternion and its negative are the same rotation, hence the absolute value of the dot
    // product. Rounding can push that product just above 1, where acos gives NaN, hence the cap. A
    // dot product of 0.7071 comes out as 90 degrees.
    static float DegreesBetween(const glm::quat& a, const glm::quat& b) {
        return glm::degrees(2.0f * std::acos(std::min(1.0f, std::abs(glm::dot(a, b)))));
    }

    std::unique_ptr<engine::Engine> engine_;
    std::vector<std::string> errors_;
    // Game time stepped so far. SetUp leaves it alone, so a test that calls SetUp again has to
    // zero it, or RunTo would think the new engine had already run.
    float elapsed_ = 0.0f;
};

// Expected local rotation, in Euler degrees, at a moment counted from the first step.
struct PoseProbe {
    float time;
    glm::vec3 degrees;
};

// A pass lasts 1.5 + 0.5 + 0.2 + 0.5 = 2.7 s and the hammer is held down from 2.0 to 2.2 s of it,
// so 2.1 s is the middle of the hold and later passes add 2.7 s each. The start delay comes once,
// before the first pass: with a punchTime of 2 the hammer is still up at 2.1 s and first down at
// 4.1 s.
TEST_F(ObstacleAnimationTest, HammerWaitsItsDelayThenSlamsAndRisesOnEveryPass) {
    struct Case {
        float punchTime;
        std::vector<PoseProbe> probes;
    };
    const glm::vec3 up{-90.0f, 0.0f, 0.0f};
    const glm::vec3 down{0.0f, 0.0f, 0.0f};
    // One pass: 1.5 s wait, 0.5 s fall, 0.2 s hold down, 0.5 s rise; probes sit inside the
    // still phases so a frame's start-up latency does not matter.
    const std::vector<Case> cases = {
        {0.0f, {{1.0f, up}, {2.1f, down}, {2.7f + 1.0f, up}, {2.7f + 2.1f, down}, {5.4f + 2.1f, down}}},
        {2.0f, {{2.1f, up}, {3.0f, up}, {2.0f + 2.1f, down}, {2.0f + 2.7f + 2.1f, down}}},
    };
    for (const Case& c : cases) {
        // The framework has already run SetUp once before the body; running it again gives this
        // case an engine without the previous hammer or its log lines.
        SetUp();
        elapsed_ = 0.0f;
        engine::SceneObject& hammer = Make(up);
        hammer.CreateComponent<HammerAnim>().punchTime = c.punchTime;
        for (const PoseProbe& probe : c.probes) {
            RunTo(probe.time);
            EXPECT_LT(DegreesBetween(hammer.localRotation(), engine::EulerToQuat(probe.degrees)), 0.5f)
                << "punchTime " << c.punchTime << " at " << probe.time << " s";
        }
        EXPECT_TRUE(errors_.empty());
    }
}

// The extremes alternate on whole seconds, +40 on odd ones and -40 on even ones, so a full swing
// takes two seconds. The probe at 9 s shows that the swing neither stops nor drifts after several
// rounds.
TEST_F(ObstacleAnimationTest, PendulumSwingsBetweenFortyDegreesEachWayForEver) {
    engine::SceneObject& pendulum = Make();
    pendulum.CreateComponent<Obs5>();
    const std::vector<PoseProbe> probes = {
        {1.0f, {0, 0, 40}}, {2.0f, {0, 0, -40}}, {3.0f, {0, 0, 40}}, {4.0f, {0, 0, -40}}, {9.0f, {0, 0, 40}}};
    for (const PoseProbe& probe : probes) {
        RunTo(probe.time);
        EXPECT_LT(DegreesBetween(pendulum.localRotation(), engine::EulerToQuat(probe.degrees)), 0.5f)
            << "at " << probe.time << " s";
    }
}

// A pass lasts 2 + 0.3 + 0.2 + 0.5 = 3 s and the spear is fully out from 2.3 to 2.5 s. The probes
// at 2.4 and 5.4 s hit that hold in the first and second pass; those at 1, 4 and 7 s fall one
// second into a wait.
TEST_F(ObstacleAnimationTest, SpearThrustsAlongLocalZOnlyAndDrawsBack) {
    engine::SceneObject& spear = Make();
    // Offsets other than zero on x and y reveal a thrust that overwrites the whole position
    // instead of only z.
    spear.SetLocalPosition({0.3f, 1.0f, 0.0f});
    spear.CreateComponent<SpearAnim>();
    struct Probe {
        float time;
        float z;
    };
    // One pass: 2 s wait, 0.3 s out, 0.2 s hold, 0.5 s back.
    for (const Probe& probe : std::vector<Probe>{{1.0f, 0.0f}, {2.4f, 0.11f}, {4.0f, 0.0f}, {5.4f, 0.11f}, {7.0f, 0.0f}}) {
        RunTo(probe.time);
        EXPECT_NEAR(spear.localPosition().z, probe.z, 1e-3f) << "at " << probe.time << " s";
        EXPECT_FLOAT_EQ(spear.localPosition().x, 0.3f);
        EXPECT_FLOAT_EQ(spear.localPosition().y, 1.0f);
    }
}

TEST_F(ObstacleAnimationTest, SpinnerTurnsAboutItsOwnAxesAtItsRateWhateverThePhysicsStep) {
    // The two steps are 1/32 and 1/16 s, two and four frames long, and both divide the one second
    // run evenly.
    for (const float fixedStep : {0.03125f, 0.0625f}) {
        SetUp();
        elapsed_ = 0.0f;
        engine_->time().fixedDeltaTime = fixedStep;
        // With a rest pose of 90 degrees about z, the spinner's own y axis lies along its parent's
        // x axis, so turning about the wrong one gives a clearly different rotation.
        engine::SceneObject& spinner = Make({0.0f, 0.0f, 90.0f});
        const glm::quat rest = spinner.localRotation();
        spinner.CreateComponent<RotateScript>().rotateVector = {0.0f, 90.0f, 0.0f};
        RunTo(1.0f);
        // Multiplying the turn on the right applies it about the object's own axes. At 90 degrees
        // per second for one second the turn is 90 degrees.
        const glm::quat expected = rest * engine::EulerToQuat({0.0f, 90.0f, 0.0f});
        EXPECT_LT(DegreesBetween(spinner.localRotation(), expected), 0.1f) << "step " << fixedStep;
    }
}

TEST_F(ObstacleAnimationTest, StarsSwitchTheirAnimationOnAfterTheirDelay) {
    engine::SceneObject& stars = Make();
    stars.SetActive(false);  // so that the delay is in place when its creation runs
    auto& animator = stars.CreateComponent<engine::AnimationController>();
    // Starts switched off, so that finding it enabled later can only be the work of the delayed
    // call.
    animator.SetEnabled(false);
    stars.CreateComponent<StarsAnim>().delayTime = 2.0f;
    stars.SetActive(true);
    RunTo(1.95f);
    EXPECT_FALSE(animator.enabled());
    RunTo(2.05f);
    EXPECT_TRUE(animator.enabled());

    // Without a controller of its own the delayed call has nothing to switch on.
    Make().CreateComponent<StarsAnim>().delayTime = 0.0f;
    // Leaves 0.45 s for the zero delay of the second object to run out before the log is checked.
    RunTo(2.5f);
    EXPECT_TRUE(errors_.empty());
}

// Runs the templates with the values they ship with, so it asks only that something moves and
// nothing is logged above Info, not for exact poses.
TEST_F(ObstacleAnimationTest, ShippedObstacleTemplatesMoveWithoutComplaint) {
    struct Case {
        const char* path;
        const char* moving;  // the child (or "" for the root) that the behaviour moves
    };
    for (const Case& c : {Case{"Obstacles/Hammer", ""}, Case{"Obstacles/Pendulum", ""}, Case{"Obstacles/Spear", "Spear"},
                          Case{"Obstacles/Spinner", ""}, Case{"Obstacles/Star", ""}}) {
        SetUp();
        elapsed_ = 0.0f;
        const auto obstacle = engine_->resources().LoadTemplate(c.path);
        ASSERT_TRUE(obstacle) << c.path;
        engine::SceneObject& root = engine_->scene().Instantiate(*obstacle);
        engine::SceneObject& moving = c.moving[0] != '\0' ? *root.FindChild(c.moving) : root;
        const glm::mat4 before = moving.LocalMatrix();
        // The largest change over the probes is kept because an obstacle may be back at rest, or
        // still waiting, at any single one of them.
        float largestChange = 0.0f;
        for (float t = 0.5f; t <= 6.0f; t += 0.5f) {
            RunTo(t);
            const glm::mat4 delta = moving.LocalMatrix() - before;
            // Comparing matrix columns catches turning and shifting alike: a rotation changes the
            // first three columns, a move the fourth. A thrust of 0.11 changes the last column by
            // 0.11, far above the limit of 0.001.
            for (int i = 0; i < 4; ++i) largestChange = std::max(largestChange, glm::length(delta[i]));
        }
        EXPECT_GT(largestChange, 1e-3f) << c.path;
        EXPECT_TRUE(errors_.empty()) << c.path << ": " << (errors_.empty() ? "" : errors_.front());
    }
}

}  // namespace

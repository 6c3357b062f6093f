/*
 * Tests what the player's number goes through on contact with gates and obstacles, from the
 * integer arithmetic up to a real run through a track piece. Most tests build a trigger object
 * from a description and pass its collider straight to the player's contact handler, which picks
 * the operation by tag and reads the value from NumberScript. The last two let the physics tick
 * deliver the contact instead, to cover the error report and the actual collision.
 */
#include <climits>

#include "PlayerFixture.h"
#include "engine/Engine.h"
#include "engine/physics/Collider.h"
#include "gameplay/NumberMath.h"

namespace {

class GateTest : public PlayerTest {
protected:
    engine::SceneObject& Gate(const std::string& tag, int value) {
        return Build({{"name", "Gate"}, {"tag", tag}, {"position", {0, 0, 30}},
                      {"components",
                       {{{"type", "NumberScript"}, {"fields", {{"myNumber", value}}}},
                        {{"type", "BoxCollider"}, {"fields", {{"isTrigger", true}}}}}}});
    }
    // Calls the handler directly, so the gate's position does not matter and the effect can be
    // checked without stepping a frame.
    void Touch(engine::SceneObject& other) { player_->OnContactEnter(*other.FindComponent<engine::Collider>()); }
    float ChildScale() const { return player_->childCharacter->localScale().x; }
};

TEST(NumberMathTest, WrapsAndDividesSoundly) {
    struct Case {
        char op;
        int a, b, result;
    };
    // Overflow wraps at 32 bits: INT_MAX * 2 gives -2, and 65536 * 65536 is 2^32, which leaves 0.
    // Division drops the fraction towards zero, so -7 / 2 is -3. Dividing by 0 gives 0, and
    // INT_MIN / -1 stays INT_MIN; with the plain operator both would be undefined behaviour.
    const Case cases[] = {
        {'+', 12, -5, 7},           {'+', INT_MAX, 1, INT_MIN},  {'+', INT_MIN, -10, INT_MAX - 9},
        {'*', 25, 4, 100},          {'*', INT_MAX, 2, -2},       {'*', 65536, 65536, 0},
        {'/', 7, 2, 3},             {'/', -7, 2, -3},            {'/', 7, 0, 0},
        {'/', INT_MIN, -1, INT_MIN}, {'/', INT_MIN, 1, INT_MIN}, {'-', INT_MIN, 1, INT_MAX},
    };
    for (const Case& c : cases) {
        const int got = c.op == '+'   ? NumberMath::Add(c.a, c.b)
                        : c.op == '*' ? NumberMath::Multiply(c.a, c.b)
                        : c.op == '/' ? NumberMath::Divide(c.a, c.b)
                                      : NumberMath::Subtract(c.a, c.b);
        EXPECT_EQ(got, c.result) << c.a << ' ' << c.op << ' ' << c.b;
    }
}

TEST_F(GateTest, GatesChangeTheNumberSpinAndAreUsedOnce) {
    struct Case {
        const char* tag;
        int start, value, result;
        float spinY;
    };
    // For a Number gate the spin follows the outcome, not the sign on the gate: INT_MAX + 1 wraps
    // to a lower number and spins -360, while adding 0 spins 360. Division spins -360 even when 7
    // / 1 changes nothing, and multiplication spins 360 even when 5 * -1 ends lower.
    const Case cases[] = {
        {"Number", 12, -5, 7, -360.0f},       {"Number", 12, 0, 12, 360.0f},
        {"Number", INT_MAX, 1, INT_MIN, -360.0f},
        {"Division", 7, 2, 3, -360.0f},       {"Division", 7, 1, 7, -360.0f},
        {"Division", 7, 0, 0, -360.0f},       {"Division", INT_MIN, -1, INT_MIN, -360.0f},
        {"Multiplication", 25, 4, 100, 360.0f}, {"Multiplication", 5, -1, -5, 360.0f},
        {"Multiplication", INT_MAX, 2, -2, 360.0f},
    };
    SpawnPlayer();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tag) + " " + std::to_string(c.start) + " by " + std::to_string(c.value));
        player_->SetNumber(c.start);
        // Starts from the opposite spin, so a handler that leaves the vector alone cannot pass.
        player_->rotateVector = glm::vec3(0.0f, c.spinY > 0 ? -360.0f : 360.0f, 0.0f);
        engine::SceneObject& gate = Gate(c.tag, c.value);
        Touch(gate);
        EXPECT_EQ(player_->Number(), c.result);
        EXPECT_EQ(player_->rotateVector, glm::vec3(0.0f, c.spinY, 0.0f));
        EXPECT_FALSE(gate.activeSelf());
    }
}

TEST_F(GateTest, ScaleFollowsTheNumberUpTo300) {
    SpawnPlayer();
    engine::SceneObject& gate = Gate("Number", 0);
    // The scale grows by 0.002 per point up to 100 and by 0.001 from there to 300: 1 + 0.2 + 0.2 =
    // 1.4, where it stays. Going from 450 down to 50 gives 1.1, so it is worked out from the
    // number each time and not accumulated.
    const std::pair<int, float> steps[] = {{0, 1.0f}, {100, 1.2f}, {101, 1.201f}, {300, 1.4f}, {450, 1.4f}, {50, 1.1f}};
    for (const auto& [number, scale] : steps) {
        player_->SetNumber(number);
        // A used gate switches itself off, so it is turned on again for each step. Its value of 0
        // leaves the number as set.
        gate.SetActive(true);
        Touch(gate);
        EXPECT_NEAR(ChildScale(), scale, 1e-5f) << number;
    }
}

TEST_F(GateTest, ObstacleCostsTenOnEveryContactAndCanLoseTheRun) {
    SpawnPlayer();
    EnterGameplay();
    Show(18);
    engine::SceneObject& obstacle = Build({{"name", "Obstacle"}, {"tag", "Obstacle"},
                                           {"components", {{{"type", "BoxCollider"}, {"fields", {{"isTrigger", true}}}}}}});
    Touch(obstacle);
    EXPECT_EQ(player_->Number(), 8);
    EXPECT_TRUE(obstacle.activeSelf());
    Frames(6);
    Touch(obstacle);
    EXPECT_EQ(player_->Number(), -2);
    EXPECT_TRUE(Animator(0, 8).IsTriggerRaised("isStumble"));
    EXPECT_TRUE(player_->obstacleText->FindComponent<engine::AnimationController>()->IsTriggerRaised("isCrash"));
    EXPECT_FALSE(Movement().isMovement);
    Frames(80);
    EXPECT_EQ(FailReports(), 1);
}

TEST_F(GateTest, GateWithoutNumberIsReportedAndChangesNothing) {
    SpawnPlayer();
    player_->SetNumber(9);
    engine::SceneObject& gate = Build({{"name", "Broken"}, {"tag", "Multiplication"},
                                       {"components", {{{"type", "BoxCollider"}, {"fields", {{"isTrigger", true}}}}}}});
    // The gate is placed on the player so that the physics tick finds the overlap by itself.
    gate.SetPosition(player_->object().position());
    Frames(2);  // the contact comes through the physics tick and its error boundary
    EXPECT_EQ(player_->Number(), 9);
    // The error has to come before the gate is used up, so it stays active and the number is
    // untouched.
    EXPECT_TRUE(gate.activeSelf());
    ASSERT_FALSE(errors_.empty());
    EXPECT_NE(errors_.back().find("Gate has no NumberScript : Broken"), std::string::npos) << errors_.back();
}

TEST_F(GateTest, ShippedTrackPieceGatesReachThePlayerThroughContacts) {
    SpawnPlayer({-1.5f, 0.0f, 8.0f});
    EnterGameplay();
    engine::TemplateRef track = engine().resources().LoadTemplate("Track/TrackPiece");
    scene().Instantiate(*track);
    player_->SetNumber(1);
    // 12 frames are 0.4 s, or 3.2 units at speed 8: from z = 8 the player gets to about 11.2, past
    // the gate, and 1 + 5 = 6.
    Frames(12);  // at speed 8 the player runs through the +5 gate at z = 10
    EXPECT_EQ(player_->Number(), 6);
    EXPECT_FALSE(scene().FindByName("Gate +5")->activeSelf());
    EXPECT_TRUE(scene().FindByName("Gate -3")->activeSelf());
}

}  // namespace

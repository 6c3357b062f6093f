/*
 * Covers the boss fight at the end of a level, from the figures worked out at the finish to the
 * win or the loss. The fixture's Arrive builds a boss and a finish point, gives the player a
 * number and touches the finish gate; Glide then runs the frames that bring the player to the
 * boss. From there the tests drive the fight by taps, by direct calls that stand for the boss's
 * blows, and by relayed animation events. Time is counted in frames of 1/30 s, so the frame counts
 * are part of what is tested.
 */
#include "engine/TypeRegistry.h"
#include "engine/camera/CameraNoise.h"
#include "fight/EnemiesScript.h"
#include "fight/EventExecuter.h"
#include "fight/FightParameters.h"
#include "fight/FightingNumbers.h"
#include "gameplay/PlayerFixture.h"

namespace {

TEST(FightParametersTest, FinishTurnsTheNumberIntoTheFight) {
    struct Case {
        int player, enemy, percent;
        int punchValue, myPunchCount;
        float minusHealth;
    };
    // The last argument of AtFinish, 6 here, comes back as myPunchCount when the player's number
    // is at least the enemy's, equal numbers included; a smaller number gives 100. In that case
    // the bar step is punchValue over the player's number: 15 against 30 gives 5 / 15 = 1/3, and a
    // player at 0 gets a step of 0 instead of a division by zero.
    const Case cases[] = {
        {40, 30, 5, 7, 6, 0.16f},          {15, 30, 5, 5, 100, 1.0f / 3.0f},
        {15, 15, 2, 2, 6, 0.16f},          {21, 21, 4, 4, 6, 0.16f},
        {3, 3, 0, 0, 6, 0.16f},            {0, 30, 5, 5, 100, 0.0f},  // no infinite bar step
        {10, 30, 0, 0, 100, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.player) + " against " + std::to_string(c.enemy));
        const FightParameters fight = FightParameters::AtFinish(c.player, c.enemy, c.percent, 6);
        EXPECT_EQ(fight.punchValue, c.punchValue);
        EXPECT_EQ(fight.myPunchCount, c.myPunchCount);
        EXPECT_NEAR(fight.minusHealthValue, c.minusHealth, 1e-6f);
    }
}

class PlayerFightTest : public PlayerTest {
protected:
    // A player at `number` that has reached the boss (of `enemyNumber`) and whose glide ended.
    void Arrive(int number, int enemyNumber) {
        SpawnPlayer();
        engine::SceneObject& boss = scene().CreateObject("Boss");
        // Inactive while it is put together, so that it becomes active only after its number,
        // attack time and opponent are set.
        boss.SetActive(false);
        boss.SetPosition({0.0f, 0.0f, 40.0f});
        boss.CreateComponent<NumberScript>().myNumber = enemyNumber;
        enemy_ = &boss.CreateComponent<EnemiesScript>();
        enemy_->attackTime = 1000.0f;  // the boss never strikes on its own here
        enemy_->characterScript = player_;
        boss.SetActive(true);
        finish_ = &scene().CreateObject("FinishPoint");
        finish_->SetPosition({0.0f, 0.0f, 36.0f});
        player_->enemiesScript = enemy_;
        player_->finishPoint = finish_;
        player_->finishGate = &scene().CreateObject("KickGate");
        player_->finishGate->SetActive(false);
        EnterGameplay();
        Frames(2);
        // Must precede the contact below, which takes the fight's figures from the current number:
        // 40 against 30 gives a punch value of 7 at once.
        player_->SetNumber(number);
        engine::SceneObject& gate = Build({{"name", "Finish"}, {"tag", "FinishGate"},
                                           {"components", {{{"type", "BoxCollider"}, {"fields", {{"isTrigger", true}}}}}}});
        // The contact is handed over by a direct call, so the glide starts at a known moment and
        // does not hang on the physics.
        player_->OnContactEnter(*gate.FindComponent<engine::Collider>());
    }
    // Arrive only starts the glide, so a test that needs the fight running calls this next. 62
    // frames are a little over 2 s; after 30 frames, 1 s, the player is still on the way.
    void Glide() { Frames(62); }
    EnemiesScript* enemy_ = nullptr;
    engine::SceneObject* finish_ = nullptr;
};

TEST_F(PlayerFightTest, FinishGateGlidesToTheBossAndStartsTheFight) {
    Arrive(40, 30);
    EXPECT_EQ(enemy_->firsCharacterNumber, 40);
    EXPECT_EQ(player_->punchValue(), 7);
    EXPECT_EQ(Lines("Punch Value7"), 1);
    EXPECT_FLOAT_EQ(Movement().speed, 0.0f);
    EXPECT_FALSE(player_->camera1->activeSelf());
    EXPECT_TRUE(player_->camera2->activeSelf());
    Frames(30);
    EXPECT_FALSE(player_->_isFinish);  // still gliding
    Glide();
    EXPECT_EQ(player_->object().position(), finish_->position());
    EXPECT_TRUE(player_->_isFinish);
    EXPECT_TRUE(player_->canAttackNow());
    EXPECT_FALSE(Movement().isMovement);
    EXPECT_TRUE(upgrades_->bossFightUI->activeSelf());
    // 40 boxes with its outer pair: the units' right glove and the tens' left one, on every
    // model of those rows (shown or not, for the digits blows will bring), and no other.
    for (int row = 0; row < 4; ++row)
        for (const auto& model : List(row)) {
            const FightingNumbers* gloves = model->FindComponent<FightingNumbers>();
            EXPECT_EQ(gloves->rGloves->activeSelf(), row == 0) << model->Path();
            EXPECT_EQ(gloves->lGloves->activeSelf(), row == 1) << model->Path();
        }
    EXPECT_EQ(StateOf(0, 0), "FightIdle");  // 40: the units row shows 0, now in its fight pose
}

// An accepted tap uses up the grant in hitOverCount and takes punchCount down by 2; three of them
// leave 4, 2 and 0, and at 0 the kick shows the finish gate.
TEST_F(PlayerFightTest, TapsStartOneAttackPerGrantAndTheThirdIsTheKick) {
    Arrive(40, 30);
    Glide();
    Tap();
    Frames(1);
    EXPECT_EQ(player_->punchCount, 4);
    EXPECT_EQ(player_->hitOverCount, 0);
    EXPECT_FALSE(enemy_->canAttack);
    Tap();  // no attack granted
    Frames(1);
    EXPECT_EQ(player_->punchCount, 4);
    EXPECT_GT(upgrades_->tapBar->fillAmount(), 0.0f);  // the bar fills all the same

    player_->hitOverCount = 1;  // as the boss's blow grants
    // CanAttack being true here means a blow is under way, not that a tap is welcome. The grant is
    // already there, so the refused tap below is due to this state alone, and the same grant is
    // spent once EndTheAttack clears it.
    player_->AttackTheEnemies();
    EXPECT_TRUE(player_->CanAttack());
    Tap();  // a blow is landing
    Frames(1);
    EXPECT_EQ(player_->punchCount, 4);
    player_->EndTheAttack();
    EXPECT_TRUE(enemy_->canAttack);
    Tap();
    Frames(1);
    EXPECT_EQ(player_->punchCount, 2);

    player_->hitOverCount = 1;
    player_->EndTheAttack();
    Tap();
    Frames(1);
    EXPECT_EQ(player_->punchCount, 0);
    EXPECT_TRUE(player_->finishGate->activeSelf());
    EXPECT_FLOAT_EQ(engine().time().timeScale(), 1.0f);
    Frames(22);  // 0.73 s
    EXPECT_FLOAT_EQ(engine().time().timeScale(), 0.3f);
    // At a time scale of 0.3, 60 frames are 2 s of real time but only 0.6 s for the game.
    Frames(60);  // 0.6 s of game time more: still slowed
    EXPECT_FLOAT_EQ(engine().time().timeScale(), 0.3f);
    Frames(200);
    EXPECT_FLOAT_EQ(engine().time().timeScale(), 1.0f);
}

TEST_F(PlayerFightTest, BlowsLowerTheNumberAndBarUntilTheLoss) {
    struct Case {
        int player, enemy;
        std::vector<int> numbers;  // after each blow
        float barAfterFirst;
    };
    // The first player loses 7 a blow, 40 to 33 to 26, and is still standing; the second loses 5 a
    // blow and is out after three. A bar step of 0.16 leaves 0.84 after the first blow.
    const Case cases[] = {
        {40, 30, {33, 26}, 0.84f},
        {15, 30, {10, 5, 0}, 1.0f - 1.0f / 3.0f},
        {3, 3, {3, 3, 3, 3, 3, 0}, 0.84f},  // no number lost per blow: the sixth blow ends it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.player);
        // The framework sets up once per test, not per case, so the fixture is rebuilt by hand;
        // without it a case would start in the fight the last one left. Arrive then points enemy_
        // and finish_ at the new objects.
        TearDown();
        SetUp();
        Arrive(c.player, c.enemy);
        Glide();
        for (std::size_t i = 0; i < c.numbers.size(); ++i) {
            player_->TakeHit();
            EXPECT_EQ(player_->Number(), c.numbers[i]) << "blow " << i + 1;
            if (i == 0) {
                EXPECT_NEAR(upgrades_->playerHealthBar->fillAmount(), c.barAfterFirst, 1e-5f);
            }
        }
        const bool lost = c.numbers.back() == 0;
        EXPECT_EQ(Lines("kayıp etti"), lost ? 1 : 0);
        if (lost) {
            EXPECT_FLOAT_EQ(upgrades_->playerHealthBar->fillAmount(), 0.0f);
            Frames(80);
            EXPECT_EQ(FailReports(), 1);
        } else {
            EXPECT_EQ(Shown(), (Digits{{0, 6}, {1, 2}}));  // the fight display is immediate
        }
    }
}

TEST_F(PlayerFightTest, FightCameraShakeStopsByDelayedCall) {
    SpawnPlayer();
    auto& noise = player_->camera2->FindComponent<engine::CameraNoise>() ? *player_->camera2->FindComponent<engine::CameraNoise>()
                                                                        : player_->camera2->CreateComponent<engine::CameraNoise>();
    noise.frequencyGain = 2.0f;
    EXPECT_TRUE(engine::CallOperation(*player_, "SetInvokeCam2", engine::Argument{}));
    // 8 frames are 0.27 s and 10 are 0.33 s, so the delayed call has to fall between them.
    Frames(8);
    EXPECT_FLOAT_EQ(noise.frequencyGain, 2.0f);
    Frames(2);
    EXPECT_FLOAT_EQ(noise.frequencyGain, 0.0f);
}

TEST_F(PlayerFightTest, OnlyFirstRowModelsRelayTheirAnimationEvents) {
    Arrive(40, 30);
    Glide();
    // A failed ASSERT_NE leaves only this lambda; the test itself goes on.
    auto relay = [&](int row, const char* operation) {
        EventExecuter* executer = List(row)[3]->FindComponent<EventExecuter>();
        ASSERT_NE(executer, nullptr);
        EXPECT_TRUE(engine::CallOperation(*executer, operation, engine::Argument{}));
    };
    // The call itself succeeds on a second-row model, but must leave the player's state alone.
    relay(1, "Execute");
    EXPECT_FALSE(player_->CanAttack());
    relay(0, "Execute");  // the blow lands
    EXPECT_TRUE(player_->CanAttack());
    relay(0, "Execute2");  // the attack ends
    EXPECT_FALSE(player_->CanAttack());
    // Cleared first, so that the check after Execute3 shows what that event does.
    player_->SetCanAttack(false);
    relay(0, "Execute3");  // after the boss's blow
    EXPECT_TRUE(player_->canAttackNow());
}

}  // namespace

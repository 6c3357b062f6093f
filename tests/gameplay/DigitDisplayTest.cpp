/*
 * Tests how the player's number becomes rows of digit models, and what a refresh does besides. Row
 * 0 holds the units and each further row the next higher digit; the digit count decides the row
 * positions and the collider box. CheckMyNumber takes the number at the call and applies the
 * digits a tenth of a second later, so tests that call it directly step some frames before they
 * read the display. The suite also covers the loss at 0 or below, the start animation flag,
 * gameplay entry and the stored start number.
 */
#include "PlayerFixture.h"

namespace {

using DigitDisplayTest = PlayerTest;

TEST_F(DigitDisplayTest, LaysOutRowsByDigitCount) {
    struct Case {
        int number;
        Digits shown;
        std::vector<float> rowX;  // local x of the shown rows
        glm::vec3 box;
    };
    const glm::vec3 authored{1.4f, 2.0f, 0.65f};
    // The units sit at the highest x and the higher digits follow towards negative x, centred on
    // 0. The box grows from 1.4 to 2.7 to 4.0 wide; three and four digits share the last size,
    // which is also lower, 1.5 instead of 2.0.
    const Case cases[] = {
        {7, {{0, 7}}, {0.0f}, authored},
        {10, {{0, 0}, {1, 1}}, {0.6f, -0.6f}, {2.7f, 2.0f, 0.65f}},
        {105, {{0, 5}, {1, 0}, {2, 1}}, {1.2f, 0.001f, -1.2f}, {4.0f, 1.5f, 0.65f}},
        {4096, {{0, 6}, {1, 9}, {2, 0}, {3, 4}}, {1.6f, 0.55f, -0.55f, -1.6f}, {4.0f, 1.5f, 0.65f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        // The box does not shrink back once widened, so no case may inherit the scene of the one
        // before.
        TearDown();
        SetUp();
        SpawnPlayer();
        Show(c.number);
        EXPECT_EQ(Shown(), c.shown);
        for (std::size_t row = 0; row < c.rowX.size(); ++row)
            EXPECT_NEAR(Row(static_cast<int>(row)).localPosition().x, c.rowX[row], 1e-6f) << "row " << row;
        EXPECT_EQ(BoxSize(), c.box);
    }
}

TEST_F(DigitDisplayTest, ShrinkingKeepsTheWideBoxAndOverlongNumbersKeepTheDisplay) {
    SpawnPlayer();
    Show(105);
    Show(8);
    EXPECT_EQ(Shown(), (Digits{{0, 8}}));
    EXPECT_FLOAT_EQ(Row(0).localPosition().x, 0.0f);
    EXPECT_EQ(BoxSize(), glm::vec3(4.0f, 1.5f, 0.65f));

    Show(4096);
    // There are places for four digits only. A fifth leaves 4096 standing, and the next number
    // that fits is shown as usual.
    Show(12345);
    EXPECT_EQ(Shown(), (Digits{{0, 6}, {1, 9}, {2, 0}, {3, 4}}));
    Show(1234);
    EXPECT_EQ(Shown(), (Digits{{0, 4}, {1, 3}, {2, 2}, {3, 1}}));
}

TEST_F(DigitDisplayTest, ShowsTheCapturedDigitsATenthOfASecondLater) {
    SpawnPlayer();
    Show(3);
    player_->SetNumber(25);
    player_->CheckMyNumber();
    player_->SetNumber(61);  // captured at the call, not when the digits are applied
    Frames(1);
    EXPECT_EQ(Shown(), (Digits{{0, 3}}));
    // Two refreshes are now pending, 25 and, one frame later, 61. They have to be applied in call
    // order, or the older number would stay on display.
    player_->CheckMyNumber();
    Frames(6);
    EXPECT_EQ(Shown(), (Digits{{0, 1}, {1, 6}}));  // the later call lands last
}

TEST_F(DigitDisplayTest, RunLossStopsTheRunAndReportsOnce) {
    // Both 0 and a negative number count as a loss; the negative one must not reach the digit
    // split.
    for (int number : {0, -3}) {
        SCOPED_TRACE(number);
        TearDown();
        SetUp();
        SpawnPlayer();
        EnterGameplay();
        Show(8);
        player_->SetNumber(number);
        player_->CheckMyNumber();
        player_->CheckMyNumber();
        // Movement stops in the refresh call itself, before a frame has passed; only the death
        // animation and the report wait.
        EXPECT_FALSE(Movement().isMovement);
        Frames(5);  // under 0.3 s
        EXPECT_NE(StateOf(0, 8), "Death");
        Frames(5);
        EXPECT_EQ(StateOf(0, 8), "Death");  // the digits still shown die; the display is kept
        EXPECT_EQ(Shown(), (Digits{{0, 8}}));
        Frames(75);
        EXPECT_EQ(FailReports(), 1);  // two refreshes at 0, one loss
    }
}

TEST_F(DigitDisplayTest, StartBoolReachesOnlyModelsShownAfterGameplayBegan) {
    SpawnPlayer();
    Show(5);
    EXPECT_FALSE(Animator(0, 5).GetBool("isStart"));
    EnterGameplay();  // the entry refresh shows 5 again, now with the bool
    // Six frames are 0.2 s, enough for the delayed digits and their bool to be applied.
    Frames(6);
    EXPECT_TRUE(Animator(0, 5).GetBool("isStart"));
    Show(42);
    EXPECT_TRUE(Animator(0, 2).GetBool("isStart"));
    EXPECT_TRUE(Animator(1, 4).GetBool("isStart"));
    EXPECT_EQ(StateOf(0, 2), "Run");
}

TEST_F(DigitDisplayTest, GameplayEntryResetsTheFightPanelUnlessItResumesTheFight) {
    // The entry at the start of play resets what a fight left; a resume during the fight (the
    // fight flag is set only then) carries the fight on as it stood.
    for (bool fightOn : {false, true}) {
        SCOPED_TRACE(fightOn ? "resume in the fight" : "start of play");
        TearDown();
        SetUp();
        SpawnPlayer();
        player_->_isFinish = fightOn;
        upgrades_->bossFightUI->SetActive(true);
        upgrades_->playerHealthBar->SetFillAmount(0.2f);
        upgrades_->enemyHealthBar->SetFillAmount(0.4f);
        // Each of these values differs from what a reset gives, so the resume case can tell kept
        // state from reset state.
        engine().time().SetTimeScale(0.3f);
        EnterGameplay();
        EXPECT_EQ(player_->_isFinish, fightOn);
        EXPECT_EQ(upgrades_->bossFightUI->activeSelf(), fightOn);
        EXPECT_FLOAT_EQ(upgrades_->playerHealthBar->fillAmount(), fightOn ? 0.2f : 1.0f);
        EXPECT_FLOAT_EQ(upgrades_->enemyHealthBar->fillAmount(), fightOn ? 0.4f : 1.0f);
        EXPECT_FLOAT_EQ(engine().time().timeScale(), fightOn ? 0.3f : 1.0f);
        EXPECT_TRUE(player_->isStarted());
    }
}

TEST_F(DigitDisplayTest, CreationLoadsTheStoredStartNumber) {
    // The preference has to be stored before the spawn, because the number is read at creation.
    engine().preferences().SetInt("startNumber", 37);
    SpawnPlayer();
    Frames(6);
    EXPECT_EQ(player_->Number(), 37);
    EXPECT_EQ(Shown(), (Digits{{0, 7}, {1, 3}}));
    EXPECT_EQ(upgrades_->numberScript.Get(), player_->object().FindComponent<NumberScript>());
}

}  // namespace

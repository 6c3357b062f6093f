/*
 * Puts a boss enemy through a fight and checks what it shows: digits, animation triggers, cameras,
 * health bar and movement. SetUp makes a fresh engine and the upgrade panel; a test then calls
 * MakePlayer, next MakeEnemy, which links to that player, and steps one frame so the enemy starts
 * up. From there it calls TakeHit, OnAttack or OnFightStart itself or lets time run. Shown reads
 * the digit rows, and TakeRaised reads and clears the triggers, so a later reading covers only
 * what came after. The last test loads the shipped boss instead of building one.
 */
#include "TestDirectory.h"
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/SceneObject.h"
#include "engine/animation/AnimationController.h"
#include "engine/animation/AnimationStateMachine.h"
#include "engine/particles/ParticleEmitter.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "fight/EnemiesScript.h"
#include "gameplay/CharacterScript.h"
#include "gameplay/NumberScript.h"
#include "ui/UpgradeManager.h"

namespace {

// A power of two, so frame times add up without rounding and 64 steps are exactly one second, a
// figure that RunFor counts with.
constexpr float kFrame = 1.0f / 64.0f;
constexpr int kMax = std::numeric_limits<int>::max();
constexpr int kMin = std::numeric_limits<int>::min();

// A boss with four rows of ten digit models, a player to fight and the fight panel, built in
// code so each case can set the numbers it needs before the first frame.
class EnemiesScriptTest : public ::testing::Test {
protected:
    // Tests with a table of cases call this again for each case to get a new engine. The pointers
    // player_ and enemy_ then refer to objects that are gone until MakePlayer and MakeEnemy set
    // them again.
    void SetUp() override {
        engine_.reset();  // before the next one is made, which becomes the current engine
        errors_.clear();
        engine::EngineConfig config;
        config.resourceRoots = {DR_ASSETS_DIR, std::filesystem::path(DR_TEST_DATA_DIR) / "world"};
        config.homeDirectory = TestDirectory("world-enemy");
        // Emptied so that nothing stored by an earlier case, such as a start number, is loaded by
        // the next engine.
        std::filesystem::remove_all(config.homeDirectory);
        config.echoLog = false;
        engine_ = std::make_unique<engine::Engine>(config);
        // Collects warnings as well as errors; only Info is left out.
        engine_->log().AddSink([this](engine::LogLevel level, const std::string& text) {
            if (level != engine::LogLevel::Info) errors_.push_back(text);
        });
        machine_ = engine_->resources().Load<engine::AnimationStateMachine>("Animations/Triggers");
        ASSERT_TRUE(machine_);
        MakeUpgrades();
    }
    engine::Scene& scene() { return engine_->scene(); }

    // The parent stays off while the components and their fields are put in place, so the manager
    // first becomes active with its references set.
    void MakeUpgrades() {
        engine::SceneObject& ui = scene().CreateObject("UI");
        ui.SetActive(false);
        upgrades_ = &ui.CreateComponent<UpgradeManager>();
        upgrades_->enemyHealthBar = &scene().CreateObject("EnemyBar", &ui).CreateComponent<engine::Image>();
        upgrades_->bossFightUI = &scene().CreateObject("BossFight", &ui);
        upgrades_->winPanelStartNumber = &scene().CreateObject("WinStart", &ui).CreateComponent<engine::Text>();
        ui.SetActive(true);
    }

    CharacterScript& MakePlayer(int number) {
        engine::SceneObject& object = scene().CreateObject("Player");
        object.SetActive(false);
        object.CreateComponent<NumberScript>();
        player_ = &object.CreateComponent<CharacterScript>();
        player_->camera2 = &scene().CreateObject("Camera2");
        // The third camera starts off and the second on, so the knock-out can be seen to swap
        // them.
        player_->camera3 = &scene().CreateObject("Camera3");
        player_->camera3->SetActive(false);
        object.SetActive(true);
        player_->SetNumber(number);  // after creation, which loads the stored start number
        return *player_;
    }

    // Call MakePlayer first, because player_ is copied into the enemy here. The boss is switched
    // on last, once its number, rows, gloves and emitters are in place.
    EnemiesScript& MakeEnemy(int number, const glm::vec3& position = glm::vec3(0.0f)) {
        engine::SceneObject& boss = scene().CreateObject("Boss");
        boss.SetActive(false);
        boss.SetPosition(position);
        boss.CreateComponent<NumberScript>().myNumber = number;
        enemy_ = &boss.CreateComponent<EnemiesScript>();
        enemy_->attackTime = 1.0f;
        enemy_->characterScript = player_;
        // The enemy keeps its rows in separate named fields; these two tables let one loop fill
        // them, with index 0 as the first row.
        std::array<engine::Handle<engine::SceneObject>*, 4> rows{&enemy_->firstRow, &enemy_->secondRow,
                                                                 &enemy_->thirdRow, &enemy_->fourthRow};
        std::array<std::vector<engine::Handle<engine::SceneObject>>*, 4> lists{
            &enemy_->firstRowList, &enemy_->secondRowList, &enemy_->thirdRowList, &enemy_->fourthRowList};
        for (int r = 0; r < 4; ++r) {
            engine::SceneObject& row = scene().CreateObject("Row" + std::to_string(r + 1), &boss);
            // 9 is not a position that any expected layout uses, so a row found at its proper x
            // must have been moved there by the enemy.
            row.SetLocalPosition({9.0f, 0.0f, 0.0f});
            *rows[static_cast<std::size_t>(r)] = &row;
            for (int d = 0; d < 10; ++d) {
                engine::SceneObject& model = scene().CreateObject("Digit" + std::to_string(d), &row);
                model.CreateComponent<engine::AnimationController>().SetStateMachine(machine_);
                model.SetActive(false);
                lists[static_cast<std::size_t>(r)]->push_back(&model);
            }
        }
        for (int g = 0; g < 2; ++g) enemy_->gloveList.push_back(&scene().CreateObject("Glove", &boss));
        for (int p = 0; p < 2; ++p) {
            auto& emitter = scene().CreateObject("Dust", &boss).CreateComponent<engine::ParticleEmitter>();
            // With automatic play off, isPlaying shows whether the enemy itself started the dust.
            emitter.autoPlay = false;
            enemy_->particleSystems.push_back(&emitter);
        }
        boss.SetActive(true);
        return *enemy_;
    }

    // What the rows show: per switched-on row, its visible digit (or -1) and its local x.
    struct Row {
        int digit;
        float x;
    };
    std::vector<Row> Shown() const {
        std::vector<Row> rows;
        const std::array<const engine::Handle<engine::SceneObject>*, 4> objects{
            &enemy_->firstRow, &enemy_->secondRow, &enemy_->thirdRow, &enemy_->fourthRow};
        for (const auto* row : objects) {
            if (!(*row)->activeSelf()) continue;
            int digit = -1;
            // The digit is the last character of the model's name, so Digit7 gives 7. A second
            // visible model in the same row turns the result into -2, which matches no expected
            // digit.
            for (engine::SceneObject* model : (*row)->children())
                if (model->activeSelf()) digit = digit == -1 ? model->name().back() - '0' : -2;
            rows.push_back({digit, (*row)->localPosition().x});
        }
        return rows;
    }
    // The triggers raised on the enemy's visible digit models, each lowered again once read.
    std::vector<std::string> TakeRaised() const {
        // Results follow the order of this table and not the order in which the triggers were
        // raised.
        static const std::array<const char*, 6> names{"isBegin", "isPunch", "headHit", "isOver", "isEnd", "isWin"};
        std::vector<std::string> raised;
        for (const char* name : names) {
            bool any = false;
            for (const auto* list : {&enemy_->firstRowList, &enemy_->secondRowList, &enemy_->thirdRowList,
                                     &enemy_->fourthRowList})
                for (const auto& model : *list) {
                    auto* animator = model->FindComponent<engine::AnimationController>();
                    if (!animator->IsTriggerRaised(name)) continue;
                    // Triggers on hidden models are not reported, but the next line clears them
                    // too, so they cannot turn up in a later reading when their digit becomes
                    // visible.
                    any = any || (model->activeSelf() && model->parent()->activeSelf());
                    animator->ClearTrigger(name);
                }
            if (any) raised.emplace_back(name);
        }
        return raised;
    }
    int EnemyNumber() const { return enemy_->object().FindComponent<NumberScript>()->myNumber; }
    void Steps(int count) {
        for (int i = 0; i < count; ++i) engine_->Step(kFrame);
    }
    // Adding 0.5 rounds to the nearest whole step: 1.75 s gives 112 steps.
    void RunFor(float seconds) { Steps(static_cast<int>(seconds * 64.0f + 0.5f)); }

    std::unique_ptr<engine::Engine> engine_;
    std::shared_ptr<engine::AnimationStateMachine> machine_;
    std::vector<std::string> errors_;
    // These three point into the scene of engine_, which owns the objects; they are not to be
    // deleted here.
    UpgradeManager* upgrades_ = nullptr;
    CharacterScript* player_ = nullptr;
    EnemiesScript* enemy_ = nullptr;
};

using Strings = std::vector<std::string>;

// The layout depends on the number of digits: one stands at 0, three spread over 1.2, 0.001 and
// -1.2, and four over 1.6, 0.55, -0.55 and -1.6. The first digit has the largest x. A number with
// too many digits shows 9999 when nothing was shown before, and a negative one shows nothing.
TEST_F(EnemiesScriptTest, ShowsItsNumberMostSignificantDigitFirst) {
    struct Case {
        int number;
        std::vector<int> digits;  // empty: nothing switched on, the rows stay as authored
        std::vector<float> xs;
    };
    const std::vector<Case> cases = {
        {7, {7}, {0.0f}},
        {0, {0}, {0.0f}},
        {120, {1, 2, 0}, {1.2f, 0.001f, -1.2f}},
        {4096, {4, 0, 9, 6}, {1.6f, 0.55f, -0.55f, -1.6f}},
        {12345, {9, 9, 9, 9}, {1.6f, 0.55f, -0.55f, -1.6f}},  // nothing shown yet: the most it can
        {-3, {}, {}},
    };
    for (const Case& c : cases) {
        // A new engine per case, because a number already on show changes how an unshowable one is
        // treated.
        SetUp();
        MakePlayer(40);
        MakeEnemy(c.number);
        Steps(1);
        const std::vector<Row> shown = Shown();
        if (c.digits.empty()) {
            EXPECT_EQ(shown.size(), 4u) << c.number;  // rows authored on, no digit model shown
            for (const Row& row : shown) EXPECT_EQ(row.digit, -1) << c.number;
            continue;
        }
        ASSERT_EQ(shown.size(), c.digits.size()) << c.number;
        for (std::size_t i = 0; i < shown.size(); ++i) {
            EXPECT_EQ(shown[i].digit, c.digits[i]) << c.number << " row " << i + 1;
            EXPECT_FLOAT_EQ(shown[i].x, c.xs[i]) << c.number << " row " << i + 1;
        }
    }
}

TEST_F(EnemiesScriptTest, LaterNumbersReuseTheRowsAndUnshowableOnesKeepThePreviousDigits) {
    MakePlayer(40);
    EnemiesScript& enemy = MakeEnemy(4096);
    Steps(1);
    struct Blow {
        int share;  // percentCount for this blow
        int number;
        std::vector<int> digits;
        std::vector<float> xs;
    };
    // A blow subtracts the share, so each share is the number before it minus the number wanted:
    // 4096 - (4096 - 12345) = 12345. Here 12345 leaves 4096 on show, and -3 leaves the 8, though
    // the stored number does change.
    const std::vector<Blow> blows = {
        {4096 - 12345, 12345, {4, 0, 9, 6}, {1.6f, 0.55f, -0.55f, -1.6f}},
        {12345 - 105, 105, {1, 0, 5}, {1.2f, 0.001f, -1.2f}},
        {105 - 8, 8, {8}, {0.0f}},
        {8 + 3, -3, {8}, {0.0f}},
    };
    for (const Blow& blow : blows) {
        enemy.percentCount = blow.share;
        enemy.TakeHit();
        EXPECT_EQ(EnemyNumber(), blow.number);
        const std::vector<Row> shown = Shown();
        ASSERT_EQ(shown.size(), blow.digits.size()) << blow.number;
        for (std::size_t i = 0; i < shown.size(); ++i) {
            EXPECT_EQ(shown[i].digit, blow.digits[i]) << blow.number << " row " << i + 1;
            EXPECT_FLOAT_EQ(shown[i].x, blow.xs[i]) << blow.number << " row " << i + 1;
        }
    }
    // A switched-off row keeps where it last stood.
    EXPECT_FLOAT_EQ(enemy.secondRow->localPosition().x, 0.001f);
}

TEST_F(EnemiesScriptTest, ShareOfEachBlowRoundsHalvesToEvenAndStaysDefinedForAnyBudget) {
    struct Case {
        int enemyNumber;
        int punchCount;
        int percentCount;
    };
    // The share is the number divided by the punch count: 9 / 6 = 1.5 and 15 / 6 = 2.5 both give
    // 2, 21 / 6 = 3.5 gives 4, and 3 / 6 = 0.5 gives 0.
    const std::vector<Case> cases = {
        {9, 6, 2},  {15, 6, 2}, {21, 6, 4}, {3, 6, 0}, {30, 6, 5}, {9, -2, -4},
        // No budget: the quotient is infinite or not a number, and no share can be taken.
        {9, 0, 0},  {0, 0, 0},
        // Beyond the int range after rounding to float: the share saturates.
        {kMax, 1, kMax}, {kMin, 1, kMin},
    };
    for (const Case& c : cases) {
        SetUp();
        // Set before the enemy's first frame, after which the share is read.
        MakePlayer(40).punchCount = c.punchCount;
        EnemiesScript& enemy = MakeEnemy(c.enemyNumber);
        Steps(1);
        EXPECT_EQ(enemy.percentCount, c.percentCount) << c.enemyNumber << " / " << c.punchCount;
    }
}

TEST_F(EnemiesScriptTest, BlowsThatWouldOverflowStopAtTheEndOfTheIntRange) {
    struct Case {
        int number;
        int share;
        int after;
    };
    // The first two would pass the limits by 4: kMin + 1 - 5 stops at kMin, and kMax - 1 + 5 stops
    // at kMax. The third, 30 - 5 = 25, shows that ordinary blows are left alone.
    for (const Case& c : {Case{kMin + 1, 5, kMin}, Case{kMax - 1, -5, kMax}, Case{30, 5, 25}}) {
        SetUp();
        MakePlayer(40);
        EnemiesScript& enemy = MakeEnemy(c.number);
        Steps(1);
        // Set after the first frame, because the enemy works out a share of its own by then.
        enemy.percentCount = c.share;
        enemy.TakeHit();
        EXPECT_EQ(EnemyNumber(), c.after) << c.number << " - " << c.share;
    }
}

TEST_F(EnemiesScriptTest, FirstDisplayIsSilentAndEveryPunchRefreshGreetsEvenWhenNothingChanged) {
    MakePlayer(40);
    EnemiesScript& enemy = MakeEnemy(3);  // a share of 0: punches leave the number as it is
    Steps(1);
    EXPECT_EQ(enemy.percentCount, 0);
    EXPECT_EQ(TakeRaised(), Strings{});
    enemy.TakeHit();
    EXPECT_EQ(EnemyNumber(), 3);
    // The refresh raises isBegin and the blow headHit, although the number stays at 3. Reading
    // them clears them, so the second blow has to raise both again.
    EXPECT_EQ(TakeRaised(), (Strings{"isBegin", "headHit"}));
    enemy.TakeHit();
    EXPECT_EQ(TakeRaised(), (Strings{"isBegin", "headHit"}));
}

TEST_F(EnemiesScriptTest, TheKickAfterTheLastPunchKnocksTheEnemyOutAndAwayAndReportsTheWin) {
    CharacterScript& player = MakePlayer(26);
    EnemiesScript& enemy = MakeEnemy(30, {1.0f, 0.0f, 100.0f});
    upgrades_->kickLength = 15.0f;
    Steps(1);
    enemy.OnFightStart();  // an attack routine is running when the kick lands
    // Slowed down beforehand so that the check below can show the kick putting the scale back to
    // 1. The timings after the kick depend on it as well: at 0.3, two seconds of frames would move
    // the timeline on by only 0.6 s.
    engine_->time().SetTimeScale(0.3f);
    for (const int budgetLeft : {4, 2}) {
        // With punches left in the budget TakeHit is an ordinary blow; with 0 it is the kick that
        // ends the fight.
        player.punchCount = budgetLeft;
        enemy.TakeHit();
    }
    // Throws away the triggers of the two punches, so the reading after the kick shows isBegin and
    // isOver alone, without headHit.
    TakeRaised();
    player.punchCount = 0;
    enemy.TakeHit();

    EXPECT_NEAR(upgrades_->enemyHealthBar->fillAmount(), 0.49f, 1e-5f);
    EXPECT_EQ(player.endNumberValue, 26);
    EXPECT_EQ(EnemyNumber(), 0);
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_EQ(Shown()[0].digit, 0);
    EXPECT_FALSE(upgrades_->bossFightUI->activeSelf());
    EXPECT_FLOAT_EQ(engine_->time().timeScale(), 1.0f);
    EXPECT_FALSE(player.camera2->activeSelf());
    EXPECT_TRUE(player.camera3->activeSelf());
    for (const auto& glove : enemy.gloveList) EXPECT_FALSE(glove->activeSelf());
    EXPECT_EQ(TakeRaised(), (Strings{"isBegin", "isOver"}));

    // Out-sine brings the point at 2.6 s forward to about 1.85 s, so after 2 s the win has been
    // reported while the dust is still to come.
    RunFor(2.0f);  // the win comes at 2.6 s of the 3.6 s timeline, earlier under out-sine
    EXPECT_EQ(TakeRaised(), Strings{"isEnd"});
    EXPECT_EQ(upgrades_->winPanelStartNumber->text, "26");
    EXPECT_FALSE(enemy.particleSystems[0]->isPlaying());
    // Makes 3.75 s since the kick, past the end of the 3.6 s timeline, so the enemy has reached
    // its final place and the dust plays.
    RunFor(1.75f);
    EXPECT_NEAR(enemy.object().position().z, 100.0f + 93.5f, 1e-3f);
    EXPECT_NEAR(enemy.object().position().x, 1.0f, 1e-4f);
    EXPECT_NEAR(enemy.object().position().y, 0.0f, 1e-4f);
    EXPECT_TRUE(enemy.particleSystems[0]->isPlaying());
    EXPECT_TRUE(enemy.particleSystems[1]->isPlaying());

    // Knocked out, it never strikes again, whatever starts a routine.
    player._isFinish = true;
    enemy.Attack();
    RunFor(3.0f);
    EXPECT_EQ(TakeRaised(), Strings{});
}

TEST_F(EnemiesScriptTest, EachRoutineStrikesOnceAtTheFirstChanceTheFightAllows) {
    struct Case {
        const char* name;
        bool inFight;
        bool blockFirstChance;  // the player attacks across the first chance
        int playerNumber;
        std::optional<float> strikesAt;  // seconds after the fight starts
    };
    // With an attack time of 1 s the first chance comes at 1.5 s and the next one a second later.
    // The two cases without a value must not strike at all within the 4 s watched.
    const std::vector<Case> cases = {
        {"open fight", true, false, 40, 1.5f},
        {"first chance blocked", true, true, 40, 2.5f},
        {"player not at the finish", false, false, 40, std::nullopt},
        {"player already beaten", true, false, 0, std::nullopt},
    };
    for (const Case& c : cases) {
        SetUp();
        CharacterScript& player = MakePlayer(c.playerNumber);
        EnemiesScript& enemy = MakeEnemy(30);
        player._isFinish = c.inFight;
        Steps(1);
        enemy.OnFightStart();
        // This reading also clears isBegin, which would otherwise spoil the comparison with
        // isPunch alone in the loop.
        EXPECT_EQ(TakeRaised(), Strings{"isBegin"}) << c.name;
        std::optional<float> struck;
        for (int frame = 1; frame <= 4 * 64 && !struck; ++frame) {
            Steps(1);
            const float t = static_cast<float>(frame) / 64.0f;
            // Frame 48 is 0.75 s and frame 128 is 2 s, so the block covers the chance at 1.5 s.
            // The strike then comes at 2.5 s and not as soon as the block is lifted.
            if (c.blockFirstChance && frame == 48) enemy.canAttack = false;
            if (c.blockFirstChance && frame == 128) enemy.canAttack = true;
            if (TakeRaised() == Strings{"isPunch"}) struck = t;
        }
        ASSERT_EQ(struck.has_value(), c.strikesAt.has_value()) << c.name;
        if (!struck) continue;
        // Two frames of tolerance, since the routine can only act on whole frames.
        EXPECT_NEAR(*struck, *c.strikesAt, 2.0f / 64.0f) << c.name;
        EXPECT_FALSE(player.canAttackNow()) << c.name;
        RunFor(3.0f);
        EXPECT_EQ(TakeRaised(), Strings{}) << c.name << ": one routine, one strike";
    }
}

TEST_F(EnemiesScriptTest, BlowsGrantThePlayerAnAttackEachTimeOrEverySecondTimeWhenItArrivedWeaker) {
    struct Case {
        int arrivedWith;
        std::vector<int> hitOverAfterEachBlow;
    };
    // Against an enemy of 30 an arrival with 15 is the weaker one and gets its attack on the
    // second and fourth blow; an arrival with 40 gets one on each blow.
    for (const Case& c : {Case{15, {0, 1, 0, 1}}, Case{40, {1, 1, 1, 1}}}) {
        SetUp();
        CharacterScript& player = MakePlayer(40);
        EnemiesScript& enemy = MakeEnemy(30);
        Steps(1);
        // Set after the first frame, so the case's own value is the one in force when the blows
        // land.
        enemy.firsCharacterNumber = c.arrivedWith;
        for (std::size_t blow = 0; blow < c.hitOverAfterEachBlow.size(); ++blow) {
            // Back to 0 before the blow, so the count afterwards is what this one blow granted.
            player.hitOverCount = 0;
            enemy.OnAttack();
            EXPECT_EQ(player.hitOverCount, c.hitOverAfterEachBlow[blow]) << c.arrivedWith << " blow " << blow + 1;
        }
        EXPECT_EQ(TakeRaised(), Strings{});
    }
}

TEST_F(EnemiesScriptTest, TheBlowThatBeatsThePlayerEndsTheEnemysAttacks) {
    CharacterScript& player = MakePlayer(40);  // takes six blows before it is beaten
    EnemiesScript& enemy = MakeEnemy(30);
    player._isFinish = true;
    Steps(1);
    enemy.firsCharacterNumber = 40;
    // Starts an attack routine that is still waiting when the player is beaten. The 3 s at the end
    // show that it no longer strikes.
    enemy.OnFightStart();
    // Clears the greeting of the fight's start, so that isWin stands alone after the sixth blow.
    TakeRaised();
    for (int blow = 0; blow < 6; ++blow) enemy.OnAttack();
    EXPECT_EQ(player.Number(), 0);
    EXPECT_EQ(TakeRaised(), Strings{"isWin"});
    RunFor(3.0f);
    EXPECT_EQ(TakeRaised(), Strings{});
}

TEST_F(EnemiesScriptTest, ShippedBossShowsItsNumberAndItsPunchClipLandsTheBlow) {
    CharacterScript& player = MakePlayer(40);
    player._isFinish = true;
    const auto bossTemplate = engine_->resources().LoadTemplate("Enemy/Boss");
    ASSERT_TRUE(bossTemplate);
    engine::SceneObject& boss = scene().Instantiate(*bossTemplate);
    // Shown and TakeRaised read through enemy_, so it has to point at the loaded boss here, as
    // MakeEnemy is not used.
    enemy_ = boss.FindComponent<EnemiesScript>();
    ASSERT_TRUE(enemy_);
    enemy_->characterScript = &player;
    Steps(1);
    const std::vector<Row> shown = Shown();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].digit, 3);
    // Two rows showing 3 and 0 are the number 30, and the share of 5 is a sixth of it.
    EXPECT_EQ(shown[1].digit, 0);
    EXPECT_EQ(enemy_->percentCount, 5);

    enemy_->firsCharacterNumber = 40;
    player.hitOverCount = 0;
    enemy_->OnFightStart();
    // The strike is due at 0.5 s plus the attack time; the further second lets the punch clip run
    // as far as its event. OnAttack is not called by the test, so a count of 1 can only come
    // through the clip.
    RunFor(0.5f + enemy_->attackTime + 1.0f);
    EXPECT_EQ(player.hitOverCount, 1) << "the punch clip's event should reach OnAttack";
    EXPECT_EQ(player.myPunchCount(), 5);
    // The bare player of this scene has no digit rows and says so; the boss must not complain.
    for (const std::string& error : errors_)
        EXPECT_EQ(error.find("Boss"), std::string::npos) << error;
}

}  // namespace

/*
 * Runs the level flow of a started game and checks it from outside: which level stands in the
 * scene, what is stored, and which events fired in which order. Load brings up an engine with
 * optional data overlays and leaves the first frame done; WatchEverything then hooks the live
 * services to a shared journal, so it has to come after Load. Hooking late is deliberate in most
 * tests: what start-up fired is not in the journal, which then holds just the effects of the calls
 * under test. Stored values are read back through PrefsBrain, and messages through the fixture's
 * warnings_ and errors_.
 */
#include <climits>
#include <deque>
#include <optional>

#include "CoreFixture.h"
#include "core/GameBrain.h"
#include "core/PrefsBrain.h"
#include "core/level/LevelBrain.h"
#include "core/states/GamePlayState.h"
#include "core/states/MainMenuState.h"
#include "engine/services/NavigationSystem.h"

using namespace Ostrale::Core;
using Level::LevelBrain;
using Journal = std::vector<std::string>;

// The fixture's "Level Settings" lists three levels: First (Id), Second (Bonus), Third (Id);
// each template's root is named after its level.
class LevelBrainTest : public CoreTest {
protected:
    // The order matters: the preferences belong to the engine that Start brings up, and the index
    // has to be stored before LoadScene, because the level is chosen while the scene starts.
    // Without storedIndex nothing is written, so the game sees a store with no index set here.
    // Some tests call this once per case and compare warnings_ or errors_ with a single entry, so
    // those lists must begin empty each time.
    void Load(const std::vector<std::string>& overlays = {}, std::optional<int> storedIndex = {}) {
        Start(overlays);
        if (storedIndex) engine().preferences().SetInt("levelindex", *storedIndex);
        engine().LoadScene("Game");
        Steps(1);
    }
    // Level events, analytics events and state entries, in the order they happen.
    void WatchEverything() {
        LevelBrain& levels = LevelBrain::Require();
        Watch(levels.OnLevelBeforeDestroy, "BeforeDestroy");
        Watch(levels.OnLevelDestroyed, "Destroyed");
        Watch(levels.OnLevelBeforeInitialize, "BeforeInitialize");
        Watch(levels.OnLevelInitialized, "Initialized");
        Watch(States::GamePlayState::Instance()->Gameplay_OnEntered, "Gameplay entered");
        Watch(States::MainMenuState::Instance()->MainMenu_OnExited, "MainMenu exited");
        // This is an assignment, so it takes the place of a callback set earlier, where the Add
        // calls above join the other listeners.
        engine().System<engine::AnalyticsService>().onEvent = [this](engine::ProgressionStatus status,
                                                                      const std::string& name) {
            journal.push_back(std::string(engine::ProgressionStatusName(status)) + " " + name);
        };
    }
    void Watch(engine::Multicast& handler, std::string name) {
        // The probe has to be in its final place before Add, since the handler is given its
        // address.
        probes_.push_back({std::move(name), &journal});
        handler.Add(&probes_.back(), &EventProbe::Hit);
    }
    // An empty handle reads as "none", so a test can tell a missing level from a wrongly chosen
    // one.
    std::string BuiltLevel() {
        engine::SceneObject* root = LevelBrain::Require().currentLevelObject.Get();
        return root ? root->name() : "none";
    }
    int StoredIndex() { return PrefsBrain::Require().LevelIndex(); }
    int StoredNumber() { return PrefsBrain::Require().LevelNumber(); }

    Journal journal;

private:
    // A deque, because push_back leaves the elements already there where they are. In a vector,
    // growth would move them and the addresses given to the handlers would dangle.
    std::deque<EventProbe> probes_;
};

TEST_F(LevelBrainTest, MovingOnVisitsEveryLevelInOrderAndOnlyIdLevelsRaiseTheNumber) {
    Load();
    ASSERT_EQ(BuiltLevel(), "First");
    WatchEverything();
    struct Step {
        int index;
        int number;
        const char* level;
    };
    // The number counts Id levels left behind: leaving First makes it 2, leaving the Bonus level
    // Second keeps it at 2, leaving Third makes it 3. The index wraps from 2 to 0 on that last
    // move.
    const Step steps[] = {{1, 2, "Second"}, {2, 2, "Third"}, {0, 3, "First"}};
    for (const Step& step : steps) {
        // Copied before the move, since currentLevelObject itself refers to the new level
        // afterwards. No frame is stepped before the check below, so a destruction put off to the
        // end of the frame would fail it.
        engine::ObjectHandle old = LevelBrain::Require().currentLevelObject;
        LevelBrain::Require().LoadNextLevel();
        EXPECT_EQ(StoredIndex(), step.index) << step.level;
        EXPECT_EQ(StoredNumber(), step.number) << step.level;
        EXPECT_EQ(BuiltLevel(), step.level);
        EXPECT_FALSE(old) << "the level left is destroyed at once";
    }
    // Three moves give the same four events three times. No start event and no state entry is
    // among them: moving on builds a level but does not start it.
    EXPECT_EQ(journal, (Journal{"BeforeDestroy", "Destroyed", "BeforeInitialize", "Initialized", "BeforeDestroy",
                                "Destroyed", "BeforeInitialize", "Initialized", "BeforeDestroy", "Destroyed",
                                "BeforeInitialize", "Initialized"}));
}

TEST_F(LevelBrainTest, AOneLevelListRebuildsThatLevel) {
    Load({"OneLevel"});
    // Name and index are the same before and after the move, so only this handle can show that the
    // level was really built anew. The index wraps from 0 to 0, while the number still rises from
    // 1 to 2.
    engine::ObjectHandle old = LevelBrain::Require().currentLevelObject;
    LevelBrain::Require().LoadNextLevel();
    EXPECT_FALSE(old);
    EXPECT_EQ(BuiltLevel(), "First");
    EXPECT_EQ(StoredIndex(), 0);
    EXPECT_EQ(StoredNumber(), 2);
}

// Stored, the empty entry would keep the player on the level just won and fail every start.
TEST_F(LevelBrainTest, MovingOnPassesOverAnEmptyEntry) {
    Load({"EmptyBetween"});
    LevelBrain::Require().LoadNextLevel();
    EXPECT_EQ(BuiltLevel(), "Third");
    EXPECT_EQ(StoredIndex(), 2);
    const std::string file =
        (std::filesystem::path(DR_TEST_DATA_DIR) / "core/overlays/EmptyBetween/Level Settings.json").string();
    EXPECT_EQ(warnings_, Journal{"[LevelBrain] Level Settings entry 1 is empty (" + file +
                                 ", field 'Levels[1]'); moving on to entry 2"});
    // From entry 2 the list wraps to 0, the normal way round, so the skipped entry does not upset
    // later moves.
    LevelBrain::Require().LoadNextLevel();
    EXPECT_EQ(BuiltLevel(), "First");
    EXPECT_EQ(StoredIndex(), 0);
}

// A damaged store must not index outside the list or overflow.
TEST_F(LevelBrainTest, MovingOnFromAnyStoredValueStaysInsideTheListAndTheIntRange) {
    struct Case {
        int storedIndex;
        int storedNumber;
        int index;
        int number;
    };
    // INT_MAX + 1 would overflow, and -5 + 1 is still below the list, so both fall back to index
    // 0. A number already at INT_MAX stays there, while its index moves from 0 to 1 as usual.
    const Case cases[] = {{INT_MAX, 1, 0, 2}, {-5, 1, 0, 2}, {0, INT_MAX, 1, INT_MAX}};
    for (const Case& c : cases) {
        Load();  // the first level, of type Id, is current
        // Set after Load, because start-up replaces an index outside the list with 0 and the bad
        // value would never reach LoadNextLevel.
        PrefsBrain::Require().SetLevelIndex(c.storedIndex);
        PrefsBrain::Require().SetLevelNumber(c.storedNumber);
        LevelBrain::Require().LoadNextLevel();
        EXPECT_EQ(StoredIndex(), c.index) << "stored index " << c.storedIndex;
        EXPECT_EQ(StoredNumber(), c.number) << "stored number " << c.storedNumber;
    }
}

// The second call must leave no trace in the journal. A frame is stepped after it as well, so that
// an effect delayed to the next frame would be caught too.
TEST_F(LevelBrainTest, StartingTwiceSendsOneStartEventAndEntersGameplayOnce) {
    Load();
    WatchEverything();
    LevelBrain::Require().StartLevel();
    Steps(1);
    LevelBrain::Require().StartLevel();
    Steps(1);
    EXPECT_EQ(journal, (Journal{"Start Level_1", "MainMenu exited", "Gameplay entered"}));
    EXPECT_TRUE(LevelBrain::Require().isLevelStarted);
}

TEST_F(LevelBrainTest, RestartingRebuildsThenStartsAgain) {
    Load();
    LevelBrain::Require().StartLevel();
    Steps(1);
    WatchEverything();
    // The first argument asks for a rebuild, the second for a start. Gameplay is already running
    // here, so the journal shows it entered a second time with no exit from the menu.
    LevelBrain::Require().LoadSameLevel(true, true);
    Steps(1);
    EXPECT_EQ(journal, (Journal{"BeforeDestroy", "Destroyed", "BeforeInitialize", "Initialized", "Start Level_1",
                                "Gameplay entered"}));
    EXPECT_EQ(GameBrain::Require().stateBrain().currentState(), States::GamePlayState::Instance());

    // The probes stay attached, so emptying the journal is enough to separate the second restart
    // from the first.
    journal.clear();
    engine::ObjectHandle build = LevelBrain::Require().currentLevelObject;
    LevelBrain::Require().LoadSameLevel(false, true);
    Steps(1);
    EXPECT_EQ(journal, (Journal{"Start Level_1", "Gameplay entered"})) << "the same build, started again";
    EXPECT_TRUE(build);
}

// The level's object is made and recorded before the navmesh check, so a failed build still leaves
// "Second" as the current level. At start-up the failure ends up as a logged error, whereas a
// direct LoadSameLevel call lets the exception through to its caller.
TEST_F(LevelBrainTest, ALevelThatWantsANavmeshAndHasNoneFailsOnEveryBuildAfterItsObjectIsMade) {
    const std::string message = "[LevelBrain] Level Navmesh Data is Null. Level : Cave";
    Load({"NoNavmesh"});
    EXPECT_EQ(errors_, Journal{message}) << "at start-up, reported by the creation boundary";
    EXPECT_EQ(BuiltLevel(), "Second");

    WatchEverything();
    try {
        LevelBrain::Require().LoadSameLevel(true, false);
        FAIL() << "the rebuild should fail too";
    } catch (const std::runtime_error& error) {
        EXPECT_EQ(error.what(), message);
    }
    // The old level is already gone when the build fails, and the missing "Initialized" shows that
    // listeners are not told of a level that was not completed.
    EXPECT_EQ(journal, (Journal{"BeforeDestroy", "Destroyed", "BeforeInitialize"}));
    EXPECT_EQ(BuiltLevel(), "Second");
}

TEST_F(LevelBrainTest, ALevelWithANavmeshReplacesTheNavigationData) {
    // Start is called directly instead of Load, because the stale data has to be added between
    // engine start and scene load. Had the level's data been added beside it, the size below would
    // be 2.
    Start({"Meshed"});
    auto stale = std::make_shared<engine::NavMeshData>();
    engine().System<engine::NavigationSystem>().AddData(stale);
    engine().LoadScene("Game");
    const auto& data = engine().System<engine::NavigationSystem>().data();
    ASSERT_EQ(data.size(), 1u);
    EXPECT_EQ(data[0]->resourcePath(), "Nav/Cave");
    EXPECT_TRUE(errors_.empty());
}

TEST_F(LevelBrainTest, StartUpWithAStoredIndexOutsideTheListWarnsAndBuildsTheFirstLevel) {
    // 3 is the smallest index outside a list of three, whose valid indices are 0 to 2. The index
    // built is also written back, so the store holds 0 afterwards.
    for (int stored : {3, 7, INT_MAX}) {
        Load({}, stored);
        EXPECT_EQ(warnings_, Journal{"[LevelBrain] Stored level index " + std::to_string(stored) +
                                     " is outside Level Settings (3 levels); building level 0"});
        EXPECT_TRUE(errors_.empty());
        EXPECT_EQ(BuiltLevel(), "First");
        EXPECT_EQ(StoredIndex(), 0);
    }
}

// With no level built the game must still reach its main menu, so the error is reported without
// stopping start-up.
TEST_F(LevelBrainTest, StartUpWithNoLevelToBuildReportsLevelSettingsAndTheGameGoesOn) {
    struct Case {
        const char* overlay;
        const char* error;
    };
    // Each names the file of the root that provides the settings, and the field to mend.
    const Case cases[] = {{"EmptyList", "[LevelBrain] Level Settings has no levels (%s, field 'Levels')"},
                          {"EmptyEntry", "[LevelBrain] Level Settings entry 0 is empty (%s, field 'Levels[0]')"}};
    for (const Case& c : cases) {
        Load({c.overlay});
        std::string error = c.error;
        const std::filesystem::path file =
            std::filesystem::path(DR_TEST_DATA_DIR) / "core/overlays" / c.overlay / "Level Settings.json";
        // The 2 is the length of "%s". Each error text in the table must contain it, or replace
        // would throw on the npos that find returns.
        error.replace(error.find("%s"), 2, file.string());
        EXPECT_EQ(errors_, Journal{error}) << c.overlay;
        EXPECT_EQ(BuiltLevel(), "none") << c.overlay;
        EXPECT_EQ(GameBrain::Require().stateBrain().currentState(), States::MainMenuState::Instance()) << c.overlay;
    }
}

/*
 * Runs a real engine over the fixture scene and compares ordered lists of strings to check what
 * GameBrain does at start-up, on state changes, on level results and on saving. Two journals are
 * in play: the static one that the scene's own probes write, and the fixture's, filled through
 * Watch. Hooks go on after the scene load, because the brain made there owns the states, and
 * before the step whose events they must catch.
 */
#include <deque>

#include "CoreFixture.h"
#include "core/GameBrain.h"
#include "core/PrefsBrain.h"
#include "core/level/LevelBrain.h"
#include "core/states/LevelFailedState.h"
#include "core/states/LevelSuccessState.h"
#include "core/states/MainMenuState.h"
#include "engine/services/SocialService.h"
#include "services/PoolBrain.h"

using namespace Ostrale::Core;
using Journal = std::vector<std::string>;

class GameBrainTest : public CoreTest {
protected:
    void Watch(engine::Multicast& handler, std::string name) {
        // The handler is given the address of the stored probe, so the probe must be in its final
        // place before Add.
        probes_.push_back({std::move(name), &journal});
        handler.Add(&probes_.back(), &EventProbe::Hit);
    }
    Journal journal;

private:
    // A deque because push_back leaves the addresses of existing elements valid; a vector would
    // move the probes as it grew and leave earlier handlers dangling. TearDown destroys the engine
    // before these members go.
    std::deque<EventProbe> probes_;
};

// The fixture scene lists GameBrain first, so its creation runs before any service's own.
TEST_F(GameBrainTest, StartUpBringsUpSoundsPoolsTheLevelThenTheTwoServicesBeforeTheMainMenu) {
    engine().LoadScene("Game");
    EXPECT_EQ(probes(), (Journal{"pool made with sounds=1 pools=1 social=down analytics=down",
                                 "level made with sounds=1 pools=1 social=down analytics=down",
                                 "pool saw the level initialized", "level saw the level initialized"}));
    EXPECT_TRUE(engine().System<engine::SocialService>().initialized());
    EXPECT_TRUE(engine().System<engine::AnalyticsService>().initialized());
    EXPECT_NE(std::find(lines_.begin(), lines_.end(), "[SocialService] Started"), lines_.end());
    EXPECT_EQ(GameBrain::Require().stateBrain().currentState(), nullptr) << "the main menu waits for the first frame";

    Steps(1);
    EXPECT_EQ(probes().back(), "level saw the main menu entered");
    // The streamed text is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(errors_.empty()) << errors_.front();
}

TEST_F(GameBrainTest, AMissingServiceStopsTheStartUpWithAnErrorNamingItAndTheGameGoesOn) {
    scene().CreateObject("LevelBrain").CreateComponent<Level::LevelBrain>();
    scene().CreateObject("PoolBrain").CreateComponent<Pool::PoolBrain>();
    scene().CreateObject("PrefsBrain").CreateComponent<PrefsBrain>();
    std::vector<std::string> where;
    // Set before GameBrain is created, since the error is raised during that creation.
    engine().onError = [&](const std::string& w, const std::string&) { where.push_back(w); };
    GameBrain& brain = scene().CreateObject("GameBrain").CreateComponent<GameBrain>();

    // The objects were made by hand with no scene loaded, so the message ends without a file name.
    EXPECT_EQ(errors_, Journal{"No active SoundBrain in the loaded scene"});
    EXPECT_EQ(where, Journal{"creation"});
    EXPECT_FALSE(Level::LevelBrain::Require().currentLevelObject) << "the steps after the missing one did not run";
    EXPECT_FALSE(engine().Service<engine::SocialService>().initialized());
    Steps(1);
    EXPECT_EQ(brain.stateBrain().currentState(), States::MainMenuState::Instance());
}

// The designer places the missing object in the scene file: the message names the file of the
// root that provides the scene, here an overlay's over the shipped one.
TEST_F(GameBrainTest, AServiceMissingFromASceneFileNamesThatFile) {
    // Replaces the engine that SetUp made; the overlay root is added after the core one, and its
    // Game scene is the one used.
    Start({"NoSoundBrain"});
    engine().LoadScene("Game");
    const std::string file = (std::filesystem::path(DR_TEST_DATA_DIR) / "core/overlays/NoSoundBrain/Scenes/Game.json").string();
    EXPECT_EQ(errors_, Journal{"No active SoundBrain in the loaded scene (" + file + ")"});
}

TEST_F(GameBrainTest, TheFirstFrameSetsTheMainMenuAndEveryTickReachesTheCurrentState) {
    engine().LoadScene("Game");
    States::MainMenuState& menu = *States::MainMenuState::Instance();
    Watch(menu.MainMenu_OnEntered, "entered");
    Watch(menu.MainMenu_OnFixedExecuted, "physics");
    Watch(menu.MainMenu_OnExecuted, "frame");
    Watch(menu.MainMenu_OnLateExecuted, "late");
    Steps(1, 0.02f);
    // The physics tick comes before the frame tick that enters the state.
    EXPECT_EQ(journal, (Journal{"physics", "entered", "frame", "late"}));
}

TEST_F(GameBrainTest, LevelResultsAreReportedWithTheStoredNumberAndSwitchState) {
    engine().LoadScene("Game");
    Steps(1);
    States::LevelSuccessState& success = *States::LevelSuccessState::Instance();
    Watch(success.LevelSuccess_OnEntered, "success entered");
    Watch(success.LevelSuccess_OnExited, "success exited");
    Watch(States::LevelFailedState::Instance()->LevelFailed_OnEntered, "failed entered");
    GameBrain& brain = GameBrain::Require();

    brain.SuccessLevel();
    Steps(1);
    brain.SuccessLevel();
    Steps(1);
    // Changed between results to show that the number is read at report time: the first two events
    // say Level_1, the third Level_7.
    PrefsBrain::Require().SetLevelNumber(7);
    brain.FailLevel();
    Steps(1);

    EXPECT_EQ(analytics_, (Journal{"Complete Level_1", "Complete Level_1", "Fail Level_7"}));
    // The second success leaves the success state and enters it again, and the failure adds the
    // last exit.
    EXPECT_EQ(journal, (Journal{"success entered", "success exited", "success entered", "success exited",
                                "failed entered"}));
    EXPECT_EQ(PrefsBrain::Require().LevelIndex(), 0) << "results do not move the level on";
}

TEST_F(GameBrainTest, FocusChangesEitherWayAndQuitEachSaveTheStore) {
    engine().LoadScene("Game");
    Steps(1);
    int saves = 0;
    // Counting starts after start-up, so the 3 saves are focus lost, focus regained and quit.
    engine().preferences().onSave = [&] { ++saves; };
    PrefsBrain::Require().SetLevelIndex(2);
    engine().SetFocus(false);
    engine().SetFocus(true);
    engine().Quit();
    EXPECT_EQ(saves, 3);

    // A second store on the same file shows that the 2 reached the disk and not just memory.
    engine::PreferencesStore reread(engine().preferences().File());
    EXPECT_EQ(reread.GetInt("levelindex"), 2);
}

// The new brain is made while the old one still lives; its states must take over before the
// new scene's behaviours subscribe, and nothing may keep using the old states once freed.
TEST_F(GameBrainTest, LoadingTheGameplaySceneAgainHandsTheStatesToTheNewBrain) {
    engine().LoadScene("Game");
    Steps(1);
    engine().LoadScene("Game");
    GameBrain& brain = GameBrain::Require();
    EXPECT_EQ(States::MainMenuState::Instance(), brain.stateBrain().states()[0].get());
    // Drops the lines of both loads, so a handler called twice would show up as a repeated line
    // below.
    probes().clear();
    Steps(2);
    EXPECT_EQ(brain.stateBrain().currentState(), States::MainMenuState::Instance());
    EXPECT_EQ(probes(), (Journal{"pool saw the main menu entered", "level saw the main menu entered"}));
    EXPECT_TRUE(errors_.empty()) << errors_.front();
}

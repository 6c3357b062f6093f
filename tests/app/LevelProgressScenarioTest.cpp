#include <gtest/gtest.h>

#include "RunnerHarness.h"

namespace {

// The list of tests/data/app/six_levels, laid over the shipped one so that the wrap comes
// after six levels whatever the shipped list grows to: Level_1 (Id), Level_Bonus (Bonus),
// Level_Named (Name), Level_2, Level_3 and Level_4 (Id).
const char* const kAdvanceScript =
    "1.0 call LevelBrain StartLevel\n"
    "1.1 call LevelBrain LoadNextLevel\n"
    "1.2 call LevelBrain StartLevel\n"
    "1.3 call LevelBrain LoadNextLevel\n"
    "1.4 call LevelBrain StartLevel\n"
    "1.5 call LevelBrain LoadNextLevel\n"
    "1.6 call LevelBrain StartLevel\n"
    "1.7 call LevelBrain LoadNextLevel\n"
    "1.8 call LevelBrain StartLevel\n"
    "1.9 call LevelBrain LoadNextLevel\n"
    "2.0 call LevelBrain StartLevel\n"
    "2.1 call LevelBrain LoadNextLevel\n"
    "2.2 call LevelBrain StartLevel\n"
    "2.3 call LevelBrain LoadNextLevel\n"
    "2.4 dump\n";

std::vector<std::string> LevelRoots(const nlohmann::json& dump) {
    std::vector<std::string> roots;
    for (const auto& object : dump["objects"]) {
        const std::string path = object["path"];
        if (path.rfind("Level_", 0) == 0 && path.find('/') == std::string::npos) roots.push_back(path);
    }
    return roots;
}

}  // namespace

TEST_F(RunnerTest, MovingOnVisitsEveryLevelInOrderAndWrapsAround) {
    const RunResult run = Run({"--headless", "--until", "2.5", "--data", TestData("six_levels").string(), "--script",
                               Script(kAdvanceScript).string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;

    std::vector<std::string> progressions;
    for (const auto& event : run.Kind("analytics")) progressions.push_back(event["progression"]);
    // The number only moves on after the Id levels; the index wraps after the sixth level.
    EXPECT_EQ(progressions, (std::vector<std::string>{"Level_1", "Level_2", "Level_2", "Level_2", "Level_3",
                                                      "Level_4", "Level_5"}));
    EXPECT_EQ(StoredPrefs(), (nlohmann::json{{"levelindex", 1}, {"levelnum", 6}}));

    // Every rebuild tears the old level down before the new one is built.
    std::vector<std::string> levelEvents;
    for (const auto& event : run.Kind("level")) levelEvents.push_back(event["event"]);
    std::vector<std::string> expected{"OnLevelBeforeInitialize", "OnLevelInitialized"};
    for (int i = 0; i < 7; ++i)
        expected.insert(expected.end(), {"OnLevelBeforeDestroy", "OnLevelDestroyed",
                                         "OnLevelBeforeInitialize", "OnLevelInitialized"});
    EXPECT_EQ(levelEvents, expected);

    const auto dumps = run.Kind("dump");
    ASSERT_EQ(dumps.size(), 1u);
    EXPECT_EQ(LevelRoots(dumps[0]), std::vector<std::string>{"Level_Bonus"});
}

TEST_F(RunnerTest, TheNextRunResumesAtTheStoredLevel) {
    StorePrefs({{"levelindex", 2}, {"levelnum", 5}});
    const RunResult run =
        Run({"--headless", "--until", "1.6", "--script",
             Script("1.0 dump\n1.1 call LevelBrain StartLevel\n1.2 call LevelBrain StartLevel\n"
                    "1.3 call LevelBrain LoadNextLevel\n1.4 call LevelBrain StartLevel\n")
                 .string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(LevelRoots(run.Kind("dump").at(0)), std::vector<std::string>{"Level_Named"});
    // A second start of the same build is ignored; leaving the Name level keeps the number.
    std::vector<std::string> progressions;
    for (const auto& event : run.Kind("analytics")) progressions.push_back(event["progression"]);
    EXPECT_EQ(progressions, (std::vector<std::string>{"Level_5", "Level_5"}));
    EXPECT_EQ(StoredPrefs(), (nlohmann::json{{"levelindex", 3}, {"levelnum", 5}}));
}

// The UI's restart button (LoadSameLevel) has no by-name entry yet; rebuilding at the stored
// index is the same rebuild of the same level, which is what a restart after a loss needs.
TEST_F(RunnerTest, ALostLevelIsRebuiltAndStartedAgainUnderTheSameNumber) {
    const RunResult run = Run({"--headless", "--until", "2", "--script",
                               Script("1.0 call LevelBrain StartLevel\n"
                                      "1.2 call GameBrain FailLevel\n"
                                      "1.4 call LevelBrain InitializeBrain\n"
                                      "1.5 call LevelBrain StartLevel\n")
                                   .string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::vector<std::string> story = run.Story();
    ASSERT_GE(story.size(), 5u);  // scenes, the first build and the main menu come first
    const std::vector<std::string> afterMenu(story.begin() + 5, story.end());
    EXPECT_EQ(afterMenu,
              (std::vector<std::string>{
                  "analytics Start Level_1", "state exited MainMenuState", "state entered GamePlayState",
                  "analytics Fail Level_1", "state exited GamePlayState", "state entered LevelFailedState",
                  "level OnLevelBeforeDestroy", "level OnLevelDestroyed", "level OnLevelBeforeInitialize",
                  "level OnLevelInitialized", "analytics Start Level_1", "state exited LevelFailedState",
                  "state entered GamePlayState", "prefs save"}));
}

// The designers' --level starts a play run at that place of the list, as though the player had
// just come to it: the level built, and the index and the number an Id level shows stored. It
// was once taken by the balance tools only and silently ignored by a play run.
TEST_F(RunnerTest, ADesignerStartsAPlayRunAtAnyLevelOfTheList) {
    const struct {
        const char* level;
        const char* root;
        int number;
    } cases[] = {{"3", "Level_Named", 2}, {"6", "Level_4", 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("--level ") + c.level);
        StorePrefs({{"levelindex", 1}, {"levelnum", 9}});
        const RunResult run = Run({"--headless", "--until", "1.2", "--level", c.level, "--data",
                                   TestData("six_levels").string(), "--script", Script("1.0 dump\n").string()});
        ASSERT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(LevelRoots(run.Kind("dump").at(0)), std::vector<std::string>{c.root});
        EXPECT_EQ(StoredPrefs(), (nlohmann::json{{"levelindex", std::stoi(c.level) - 1}, {"levelnum", c.number}}));
    }
    const RunResult beyond =
        Run({"--headless", "--until", "1", "--level", "7", "--data", TestData("six_levels").string()});
    EXPECT_EQ(beyond.exitCode, 2);
    EXPECT_NE(beyond.err.find("--level 7: the level list has 6 levels"), std::string::npos) << beyond.err;
}

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "RunnerHarness.h"

using Story = std::vector<std::string>;

TEST_F(RunnerTest, TheShippedGameBuildsTheLevelBeforeTheMainMenuAndSavesOnQuit) {
    const RunResult run = Run({"--headless", "--until", "3"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.Story(),
              (Story{"scene loaded Boot", "scene loaded SampleScene", "level OnLevelBeforeInitialize",
                     "level OnLevelInitialized", "state entered MainMenuState", "prefs save"}));
    // Quitting is the last thing the run does, at the time asked for.
    ASSERT_FALSE(run.trace.empty());
    EXPECT_EQ(run.trace.back()["kind"], "prefs");
    EXPECT_EQ(run.trace.back()["t"], 3);
    // Frame 90 at 3 seconds fixes the headless step at 1/30 s, so the times in the trace follow
    // from the frame count and not from how fast the machine is.
    EXPECT_EQ(run.trace.back()["frame"], 90);
    EXPECT_TRUE(std::filesystem::exists(home() / "prefs.json"));
}

TEST_F(RunnerTest, StartingTheLevelSendsTheStartEventAndEntersGameplay) {
    const RunResult run = Run({"--headless", "--until", "3", "--script",
                               Script("# the start button's wiring\n"
                                      "1.5 call LevelBrain StartLevel\n"
                                      "2.0 focus false\n"
                                      "2.1 focus true\n")
                                   .string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // The two focus changes and the start call leave three saves here, where the run without a
    // script has one. Story equality is exact, so an extra, missing or reordered event fails the
    // test.
    EXPECT_EQ(run.Story(),
              (Story{"scene loaded Boot", "scene loaded SampleScene", "level OnLevelBeforeInitialize",
                     "level OnLevelInitialized", "state entered MainMenuState", "analytics Start Level_1",
                     "state exited MainMenuState", "state entered GamePlayState", "prefs save", "prefs save",
                     "prefs save"}));
    // at throws on an empty result, so a run without the event fails here instead of reading past
    // the end.
    const auto start = run.Kind("analytics").at(0);
    EXPECT_EQ(start["t"], 1.5);
    // The analytics backend keeps the event in the home folder too.
    std::ifstream events(home() / "analytics.jsonl");
    std::string line;
    ASSERT_TRUE(std::getline(events, line));
    EXPECT_EQ(nlohmann::json::parse(line)["progression"], "Level_1");
}

TEST_F(RunnerTest, StartUpFaultsEndInClearMessagesNotACrash) {
    struct Case {
        const char* name;
        const char* file;  // written into a --data overlay
        const char* contents;
        int storedLevelIndex;  // -1: no stored progress
        int exitCode;
        const char* stderrHas;
        bool levelBuilt;
    };
    const Case cases[] = {
        // A list of its own, so the case holds whatever the shipped list grows to.
        {"stored index beyond the list", "Level Settings.json",
         R"({"type": "LevelSettings", "fields": {"Levels": ["Levels/Level_1", "Levels/Level_Bonus"]}})", 7, 0,
         "[warning] [LevelBrain] Stored level index 7 is outside Level Settings (2 levels); building level 0",
         true},
        {"empty level list", "Level Settings.json", R"({"type": "LevelSettings", "fields": {"Levels": []}})",
         -1, 0, "[error] [LevelBrain] Level Settings has no levels", false},
        {"malformed level settings", "Level Settings.json",
         R"({"type": "LevelSettings", "fields": {"Levels": [}})", -1, 2,
         "Level Settings.json: is not valid JSON", false},
        {"level of an unknown type", "Levels/Level_1.json",
         R"({"type": "LevelData", "fields": {"levelNameType": "Boss"}})", -1, 2, "Levels/Level_1.json",
         false},
    };
    // Each case is a full run of its own. The first expects a warning and a built level, the
    // second an error with exit code 0 and no level, and the last two a failed load with exit code
    // 2.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The home folder is emptied because a run may save prefs there, and a level index left by
        // one case would change where the next one starts.
        std::filesystem::remove_all(home());
        std::filesystem::create_directories(home());
        // With -1 no store is written at all, which is a different start from a stored index of 0.
        if (c.storedLevelIndex >= 0) StorePrefs({{"levelindex", c.storedLevelIndex}});
        std::vector<std::string> arguments{"--headless", "--until", "2"};
        if (c.file) {
            Write(std::string("overlay/") + c.file, c.contents);
            arguments.insert(arguments.end(), {"--data", Dir("overlay").string()});
        }
        const RunResult run = Run(arguments);
        EXPECT_EQ(run.exitCode, c.exitCode);
        EXPECT_NE(run.err.find(c.stderrHas), std::string::npos) << run.err;
        // One clear message: the problem is on one line and nothing else is.
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        // Find gives a negative number when nothing matches, so >= 0 turns its position into a yes
        // or no to compare with levelBuilt.
        EXPECT_EQ(run.Find({{"kind", "level"}, {"event", "OnLevelInitialized"}}) >= 0, c.levelBuilt);
        if (!c.levelBuilt) {
            EXPECT_GE(run.Find({{"kind", "error"}, {"where", "creation"}}), 0);
        }
        // The warning's fallback is kept, so the next run starts on a valid level.
        if (c.storedLevelIndex >= 0) {
            // The stored 7 must have been replaced by 0, the index of the level that was built.
            EXPECT_EQ(StoredPrefs()["levelindex"], 0);
        }
        // Without this the broken Level Settings.json of the third case would still be in the
        // overlay for the fourth, which writes only a level file and would then fail for the wrong
        // reason.
        std::filesystem::remove_all(Dir("overlay"));
    }
}

TEST_F(RunnerTest, BadContentStopsTheRunWithoutSavingTheStore) {
    Write("overlay/Level Settings.json", "{");
    // Progress is stored beforehand so that there is something a save could overwrite. The empty
    // list of prefs events below shows that no save took place.
    StorePrefs({{"levelnum", 4}});
    const RunResult run = Run({"--headless", "--until", "3", "--data", Dir("overlay").string()});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(run.Kind("prefs").empty());
    ASSERT_FALSE(run.trace.empty());
    // The run ended in the frame of the error rather than at --until.
    EXPECT_LT(run.trace.back()["t"].get<double>(), 1.5);
}

// A level's template is read when the level is first built: a malformed second level leaves
// the first playable and stops the run, with its one message, where the game moves on to it.
TEST_F(RunnerTest, ALevelTemplateIsRefusedWhenTheLevelIsFirstBuilt) {
    Write("overlay/Levels/Templates/Level_Bonus.json", R"({"root": {"name": "Level_Bonus", "position": "x"}})");
    const std::string overlay = Dir("overlay").string();
    EXPECT_EQ(Run({"--headless", "--until", "3", "--data", overlay}).exitCode, 0);

    const RunResult run = Run({"--headless", "--data", overlay, "--script",
                               TestData("playthrough/win_level1.txt").string()});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.err.find("Level_Bonus.json: object 'Level_Bonus': field 'position': expected a list of 3 numbers"),
              std::string::npos)
        << run.err;
    ASSERT_FALSE(run.trace.empty());
    // At the next-level press, which the script makes at 31 s.
    EXPECT_NEAR(run.trace.back()["t"].get<double>(), 31.0, 0.1);
}

TEST_F(RunnerTest, AStartSceneThatCannotLoadIsOneMessage) {
    struct Case {
        const char* name;
        const char* scene;
        const char* contents;
        const char* stderrHas;
    };
    const Case cases[] = {
        {"missing scene", "Nowhere", nullptr, "Scenes/Nowhere: no scene of that name"},
        {"malformed scene", "Broken",
         R"({"objects": [{"name": "A", "components": [{"type": "NoSuchType"}]}]})", "Broken.json"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A null contents means the scene file is left out on purpose, so only the malformed case
        // writes one.
        if (c.contents) Write(std::string("overlay/Scenes/") + c.scene + ".json", c.contents);
        // The missing scene case writes nothing, so the folder is made here for --data to name one
        // that exists.
        std::filesystem::create_directories(Dir("overlay"));
        const RunResult run =
            Run({"--headless", "--until", "1", "--scene", c.scene, "--data", Dir("overlay").string()});
        EXPECT_EQ(run.exitCode, 2);
        // rfind with position 0 can match only at the very start, which makes this a test for the
        // prefix.
        EXPECT_EQ(run.err.rfind("digit-runner: ", 0), 0u) << run.err;
        EXPECT_NE(run.err.find(c.stderrHas), std::string::npos) << run.err;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    }
}

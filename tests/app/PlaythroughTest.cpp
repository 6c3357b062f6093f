#include <gtest/gtest.h>

#include "RunnerHarness.h"

namespace {

std::string PlayScript(const std::string& name) {
    return (std::filesystem::path(DR_TEST_DATA_DIR) / "app" / "playthrough" / name).string();
}

bool HasLog(const RunResult& run, const std::string& text) {
    return run.Find({{"kind", "log"}, {"text", text}}) >= 0;
}

}  // namespace

TEST_F(RunnerTest, AGoodRunWinsLevelOnePaysTheRewardAndMovesOnToTheNextLevel) {
    const RunResult run = Run({"--headless", "--script", PlayScript("win_level1.txt")});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_TRUE(run.Kind("error").empty()) << run.traceText;

    // The player reaches the boss ahead of it (44 against 30), so its blows are a sixth of 44.
    EXPECT_TRUE(HasLog(run, "Punch Value7"));
    const int complete = run.Find({{"kind", "analytics"}, {"status", "Complete"}, {"progression", "Level_1"}});
    ASSERT_GE(complete, 0);
    const int success = run.Find({{"kind", "state"}, {"event", "entered"}, {"state", "LevelSuccessState"}}, complete);
    ASSERT_GT(success, complete);
    EXPECT_LT(run.Find({{"kind", "analytics"}, {"status", "Fail"}}), 0);

    // The next-level button rebuilds on the second level of the list and shows the main menu.
    const int rebuilt = run.Find({{"kind", "level"}, {"event", "OnLevelInitialized"}}, success);
    ASSERT_GT(rebuilt, success);
    EXPECT_GT(run.Find({{"kind", "state"}, {"event", "entered"}, {"state", "MainMenuState"}}, rebuilt), rebuilt);

    // 30 of the 44 are left after the two blows the boss lands: 50 coins to start with, plus the
    // reward of kick power 3.2 times 30.
    EXPECT_EQ(StoredPrefs(), (nlohmann::json{{"levelindex", 1}, {"levelnum", 2}, {"myCoin", 50 + 96}}));
}

TEST_F(RunnerTest, ABadRunLosesLevelOneOnTheTrackOrInTheFight) {
    struct Case {
        const char* script;
        const char* why;
        bool lostInTheFight;
    };
    const Case cases[] = {
        {"idle_level1.txt", "no steering: the block in the middle takes 10 off a start number of 1", false},
        {"weak_level1.txt", "a -5 gate instead of +10: 14 against a boss of 30", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        std::filesystem::remove_all(home());
        std::filesystem::create_directories(home());
        const RunResult run = Run({"--headless", "--script", PlayScript(c.script)});
        ASSERT_EQ(run.exitCode, 0) << run.err;
        EXPECT_TRUE(run.Kind("error").empty()) << run.traceText;

        const int fail = run.Find({{"kind", "analytics"}, {"status", "Fail"}, {"progression", "Level_1"}});
        ASSERT_GE(fail, 0);
        EXPECT_GT(run.Find({{"kind", "state"}, {"event", "entered"}, {"state", "LevelFailedState"}}, fail), fail);
        EXPECT_EQ(run.Kind("analytics").size(), 2u) << "one Start, one Fail";
        EXPECT_LT(run.Find({{"kind", "analytics"}, {"status", "Complete"}}), 0);
        EXPECT_EQ(HasLog(run, "kayıp etti"), c.lostInTheFight);
        // A loss pays nothing and keeps the player on the level.
        const nlohmann::json prefs = StoredPrefs();
        EXPECT_FALSE(prefs.contains("myCoin")) << prefs;
        EXPECT_FALSE(prefs.contains("levelindex")) << prefs;
    }
}

TEST_F(RunnerTest, AWholePlaythroughIsTheSameTraceByteForByte) {
    const std::vector<std::string> arguments{"--headless", "--script", PlayScript("win_level1.txt")};
    const RunResult first = Run(arguments);
    std::filesystem::remove_all(home());
    std::filesystem::create_directories(home());
    const RunResult second = Run(arguments);
    ASSERT_EQ(first.exitCode, 0) << first.err;
    ASSERT_GE(first.Find({{"kind", "analytics"}, {"status", "Complete"}}), 0);
    EXPECT_EQ(first.traceText, second.traceText);
}

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "RunnerHarness.h"
#include "TestDirectory.h"

// Every level that is played reaches exactly one result, Complete or Fail, whatever happens on
// the way: a pause in the fight, numbers too long to show, several losses met at once.
namespace {

std::filesystem::path Playthrough(const std::string& name) {
    return std::filesystem::path(DR_TEST_DATA_DIR) / "app" / "playthrough" / name;
}

// The steering and the taps of the level 1 win, with no next-level button, then a quit well
// after any result would have come.
std::string SteerAndTapLevelOne() {
    std::istringstream lines(ReadFileText(Playthrough("win_level1.txt")));
    std::string script, line;
    while (std::getline(lines, line))
        if (line.find("NextLevelButton") == std::string::npos && line.find("quit") == std::string::npos)
            script += line + "\n";
    return script + "40 quit\n";
}

std::vector<std::string> Results(const RunResult& run) {
    std::vector<std::string> results;
    for (const nlohmann::json& record : run.Kind("analytics"))
        if (record["status"] != "Start") results.push_back(record["status"].get<std::string>());
    return results;
}

}  // namespace

TEST_F(RunnerTest, APauseInTheBossFightLetsTheFightGoOnToItsEnd) {
    const RunResult run = Run({"--headless", "--script", Playthrough("pause_in_fight_level1.txt").string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(run.Kind("error").empty()) << run.traceText;
    const int resumed = run.Find({{"kind", "state"}, {"event", "exited"}, {"state", "PauseState"}});
    ASSERT_GE(resumed, 0);
    EXPECT_EQ(Results(run), std::vector<std::string>{"Complete"});
    EXPECT_GT(run.Find({{"kind", "state"}, {"event", "entered"}, {"state", "LevelSuccessState"}}, resumed), resumed);
}

TEST_F(RunnerTest, AFightAtFiveOrMoreDigitsEnds) {
    struct Case {
        const char* why;
        int startNumber;  // 0: none stored
        int bossNumber;   // 0: the shipped boss
        const char* result;
    };
    const Case cases[] = {
        {"a player of 12345 beats the boss of 30", 12345, 0, "Complete"},
        {"a boss of 12345 knocks out the player of 44", 0, 12345, "Fail"},
        {"both too long to show", 12345, 99999, "Fail"},
    };
    const std::string shippedLevel = ReadFileText(std::filesystem::path(DR_ASSETS_DIR) / "Levels/Templates/Level_1.json");
    const std::string shippedBoss = "\"myNumber\": 30}";
    ASSERT_NE(shippedLevel.find(shippedBoss), std::string::npos);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        std::filesystem::remove_all(home());
        std::filesystem::create_directories(home());
        if (c.startNumber) StorePrefs({{"startNumber", c.startNumber}});
        std::vector<std::string> arguments{"--headless", "--script", Script(SteerAndTapLevelOne()).string()};
        if (c.bossNumber) {
            std::string level = shippedLevel;
            level.replace(level.find(shippedBoss), shippedBoss.size(),
                          "\"myNumber\": " + std::to_string(c.bossNumber) + "}");
            Write("overlay/Levels/Templates/Level_1.json", level);
            arguments.insert(arguments.end(), {"--data", Dir("overlay").string()});
        }
        const RunResult run = Run(arguments);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        EXPECT_TRUE(run.Kind("error").empty()) << run.traceText;
        EXPECT_EQ(Results(run), std::vector<std::string>{c.result});
    }
}

TEST_F(RunnerTest, ALossOnTheCanyonLevelIsReportedOnce) {
    // Without steering the player runs down the middle of the third level and touches two gates
    // side by side in one step: -5 takes it to 0, and the x3 beside it finds 0 once more.
    StorePrefs({{"levelindex", 2}});
    const RunResult run = Run({"--headless", "--script", Script("1.5 press StartButton\n12 quit\n").string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(Results(run), std::vector<std::string>{"Fail"});
    const int entered = run.Find({{"kind", "state"}, {"event", "entered"}, {"state", "LevelFailedState"}});
    const int exited = run.Find({{"kind", "state"}, {"event", "exited"}, {"state", "LevelFailedState"}});
    ASSERT_GE(entered, 0);
    EXPECT_TRUE(exited < 0 || exited > entered) << "the failed state was left before it was entered";
    EXPECT_EQ(run.Kind("analytics").size(), 2u) << run.traceText;
}

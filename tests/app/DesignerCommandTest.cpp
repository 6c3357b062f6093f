#include <gtest/gtest.h>

#include "RunnerHarness.h"

// The bot's route files, as a designer hands them over: a route object of --balance-json names
// the level it was solved for, and is played there. It once played on level 1 (or wherever
// --level said) and could report that it agreed with the solver on a track it was not made for.
TEST_F(RunnerTest, ARouteFileIsPlayedOnTheLevelItNames) {
    const std::string fixtures = (std::filesystem::path(DR_TEST_DATA_DIR) / "designer" / "fixtures").string();
    const struct {
        const char* route;
        std::vector<std::string> level;
        int exitCode;
        const char* said;  // on standard output for a run, on standard error for a refusal
    } cases[] = {
        {R"({"level": "Levels/Level_Wide", "lanes": [1.6, 2.5]})", {}, 0,
         "level 3 (Levels/Level_Wide), ROUTE route: finish number 21"},
        {R"({"level": "Levels/Level_Wide", "lanes": [1.6, 2.5]})", {"--level", "3"}, 0, "level 3 (Levels/Level_Wide)"},
        {R"({"level": "Levels/Level_Wide", "lanes": [1.6, 2.5]})", {"--level", "1"}, 2,
         "a route of Levels/Level_Wide, not of level 1 (Levels/Level_Pair): leave --level out"},
        {R"({"level": "Levels/Nowhere", "lanes": [0]})", {}, 2,
         "a route of Levels/Nowhere, which the level list does not hold"},
        {R"({"lanes": [1.6, 2.5]})", {"--level", "3"}, 0, "level 3 (Levels/Level_Wide)"},
        {R"({"lanes": [-1.6, -1.5, -1.5]})", {"--level", "2"}, 2, "a barrier or a squeeze moves the player off x -1.5\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.route);
        const std::string route = Write("route.json", c.route).string();
        std::vector<std::string> arguments{"--bot", route, "--data", fixtures};
        arguments.insert(arguments.end(), c.level.begin(), c.level.end());
        const RunResult run = Run(arguments);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.out << run.err;
        std::string said = c.said;
        if (const std::size_t at = said.find("ROUTE"); at != std::string::npos) said.replace(at, 5, route);
        EXPECT_NE((c.exitCode == 0 ? run.out : run.err).find(said), std::string::npos) << run.out << run.err;
    }
}

// A level weighed for a player who has bought upgrades, without writing the home's prefs.json:
// Level_Pair's best route is (start + 5) x 3, and the win pays the kick power times what is left.
TEST_F(RunnerTest, TheBalanceToolsWeighALevelForAnUpgradedPlayer) {
    const std::string fixtures = (std::filesystem::path(DR_TEST_DATA_DIR) / "designer" / "fixtures").string();
    const struct {
        std::vector<std::string> arguments;
        int exitCode;
        const char* said;  // on standard output for a run, on standard error for a refusal
    } cases[] = {
        {{"--balance", "--level", "1"}, 0, "18, wins with 12, 38 coins"},
        {{"--balance", "--level", "1", "--start-number", "4", "--kick-power", "10"}, 3, "27, wins with 19, 190 coins"},
        {{"--bot", "best", "--start-number", "4", "--kick-power", "10"}, 0,
         "finish number 27, won with 19, 190 coins (20.8 s simulated)\nagrees with the solver"},
        {{"--balance", "--start-number", "0"}, 1, "--start-number needs a whole number from 1, not '0'"},
        {{"--bot", "best", "--kick-power", "-1"}, 1, "--kick-power needs a number above 0, not '-1'"},
        {{"--headless", "--kick-power", "5"}, 1, "--kick-power is for --balance and --bot"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> arguments = c.arguments;
        arguments.insert(arguments.end(), {"--data", fixtures});
        SCOPED_TRACE(arguments[0] + " " + arguments[1]);
        const RunResult run = Run(arguments);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.out << run.err;
        EXPECT_NE((c.exitCode == 1 ? run.err : run.out).find(c.said), std::string::npos) << run.out << run.err;
    }
}

// A level description copied to make a new one, its prefab left naming the original's template,
// played the original's track without a word: the edits to the copy's template never showed.
TEST_F(RunnerTest, TheBalanceReportNamesTwoLevelsThatBuildOneTemplate) {
    const std::string fixtures = (std::filesystem::path(DR_TEST_DATA_DIR) / "designer" / "fixtures").string();
    Write("copy/Levels/Level_Wide.json",
          R"({"type": "LevelData", "fields": {"levelNameType": "Id", "levelName": "", "prefab": "Levels/Templates/Level_Pair"}})");
    const RunResult run = Run({"--balance", "--level", "3", "--data", fixtures, "--data", Dir("copy").string()});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("level 3 (Levels/Level_Wide) at z 0.0: builds the same template (Levels/Templates/Level_Pair) "
                           "as level 1 (Levels/Level_Pair)"),
              std::string::npos)
        << run.out;
    const RunResult own = Run({"--balance", "--level", "3", "--data", fixtures});
    EXPECT_EQ(own.out.find("builds the same template"), std::string::npos) << own.out;
}

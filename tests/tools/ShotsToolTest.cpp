#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "TestDirectory.h"

namespace {

namespace fs = std::filesystem;

// A designer's look at one level of a root of their own, without playing it to the finish in
// the window: the key moments of its best and worst routes, and nothing of the other levels or
// the shipped panels. The tool once shot the shipped list only.
TEST(ShotsToolTest, ShootsOneLevelOfADesignersOwnRoot) {
    const fs::path dir = TestDirectory("shots-tool");
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string fixtures = (fs::path(DR_TEST_DATA_DIR) / "designer" / "fixtures").string();
    const auto shoot = [&](const std::string& level) {
        const std::string command = "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy \"" + std::string(DR_SHOTS_PATH) +
                                    "\" \"" + (dir / "out").string() + "\" --data \"" + fixtures + "\" --level " + level +
                                    " >\"" + (dir / "said.txt").string() + "\" 2>&1";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    ASSERT_EQ(shoot("3"), 0) << ReadFileText(dir / "said.txt");
    const std::string list = ReadFileText(dir / "out" / "shots.txt");
    EXPECT_EQ(list.rfind((dir / "out" / "level2-0.png").string() + "|Level_Wide: menu\n", 0), 0u) << list;
    EXPECT_NE(list.find("|success\n"), std::string::npos) << list;
    EXPECT_NE(list.find("|worst: lost at z 29.6\n"), std::string::npos) << list;
    EXPECT_EQ(list.find("Level_Pair"), std::string::npos) << list;
    EXPECT_EQ(list.find("|boot\n"), std::string::npos) << list;
    for (std::istringstream lines(list); !lines.eof();) {
        std::string line;
        std::getline(lines, line);
        if (!line.empty()) {
            EXPECT_TRUE(fs::is_regular_file(line.substr(0, line.find('|')))) << line;
        }
    }
    EXPECT_EQ(shoot("9"), 2);
    EXPECT_NE(ReadFileText(dir / "said.txt").find("--level 9: the level list has 4 levels"), std::string::npos);
    fs::remove_all(dir);
}

}  // namespace

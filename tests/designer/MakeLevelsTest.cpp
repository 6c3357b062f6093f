#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "TestDirectory.h"

// The level tool runs where a Python interpreter was found (not in the browser build's tests).
#ifdef DR_PYTHON
namespace {

// A level added to the list by hand, as docs/levels.md tells a designer to, and not to the
// plan, left the list without a word when the list was written again from the plan.
TEST(MakeLevelsTest, WritingTheListAgainNamesEveryLevelItNoLongerHolds) {
    const std::filesystem::path dir = TestDirectory("make-levels");
    const struct {
        const char* order;
        const char* heard;  // on standard error; empty: nothing
    } cases[] = {
        {R"(["Levels/Level_A"])", "listed Levels/Level_Hand, which the plan's order leaves out"},
        {R"(["Levels/Level_A", "Levels/Level_Hand"])", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.order);
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir / "out");
        std::ofstream(dir / "out" / "Level Settings.json")
            << R"({"type": "LevelSettings", "fields": {"Levels": ["Levels/Level_A", "Levels/Level_Hand"]}})";
        std::ofstream(dir / "plan.json") << R"({"order": )" << c.order
                                         << R"(, "levels": [{"name": "Level_A", "length": 30, "boss": 5, "rows": []}]})";
        const std::string command = std::string("\"") + DR_PYTHON + "\" \"" + DR_SOURCE_DIR +
                                    "/tools/levels/make_levels.py\" \"" + (dir / "plan.json").string() + "\" \"" +
                                    (dir / "out").string() + "\" --settings 2>\"" + (dir / "err.txt").string() + "\"";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        const std::string heard = ReadFileText(dir / "err.txt");
        if (*c.heard) {
            EXPECT_NE(heard.find(c.heard), std::string::npos) << heard;
        } else {
            EXPECT_EQ(heard, "");
        }
        const auto list = nlohmann::json::parse(ReadFileText(dir / "out" / "Level Settings.json"));
        EXPECT_EQ(list["fields"]["Levels"], nlohmann::json::parse(c.order));
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
#endif

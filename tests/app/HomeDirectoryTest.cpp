/*
 * Runs the program against prepared folders, links and environment variables, then judges it by
 * its exit code, standard error, trace and the files left behind. Each test arranges its files
 * first, calls Run, and only then looks at the disk, since the checks compare what the run left
 * with what was planted. Environment changes are held by a scoped guard, which has to be alive
 * when Run is called.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "RunnerHarness.h"
#include "TestDirectory.h"

// What the runner does in its home directory and the system's temporary directory: every
// start-up message is heard, and nothing is written through a link planted there.
namespace {

namespace fs = std::filesystem;

// Sets an environment variable for one scope. It ends up unset, whatever it held before.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const std::string& value) : name_(name) { setenv(name, value.c_str(), 1); }
    // A copy's destructor would unset the variable while the original was still in scope.
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;
    ~ScopedVariable() { unsetenv(name_); }

private:
    // Only the pointer is kept, so the name must outlive the guard; the string literals passed
    // here do.
    const char* name_;
};

}  // namespace

TEST_F(RunnerTest, ACorruptPreferencesFileIsReportedInTheTraceAndOnStandardErrorInEveryMode) {
    struct Case {
        const char* mode;
        std::vector<std::string> arguments;
    };
    const Case cases[] = {
        {"headless", {"--headless", "--until", "0.1"}},
        {"window", {"--scene", "Smoke", "--until", "0.1"}},
    };
    const ScopedVariable video("SDL_VIDEODRIVER", "offscreen");
    const ScopedVariable audio("SDL_AUDIODRIVER", "dummy");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        // The first case leaves a prefs.json.corrupt behind, which would satisfy the last check of
        // the second case by itself.
        fs::remove_all(home());
        fs::create_directories(home());
        // The JSON stops after a key, so it cannot parse. The temporary stream closes at the end
        // of the statement, before Run reads the file.
        std::ofstream(home() / "prefs.json") << "{\"version\": 1, \"entries\": {\"myCoin\": ";
        const RunResult run = Run(c.arguments);
        // The skip leaves the whole test, not just this case; headless stands first in the list
        // and has been checked by then.
        if (std::string(c.mode) == "window" && run.exitCode == 1) GTEST_SKIP() << "no window here: " << run.err;
        ASSERT_EQ(run.exitCode, 0) << run.err;
        const std::vector<nlohmann::json> warnings = [&] {
            std::vector<nlohmann::json> found;
            for (const nlohmann::json& line : run.Kind("log"))
                if (line["level"] == "warning") found.push_back(line);
            return found;
        }();
        ASSERT_EQ(warnings.size(), 1u) << run.traceText;
        const std::string text = warnings[0]["text"];
        EXPECT_NE(text.find((home() / "prefs.json").string()), std::string::npos) << text;
        EXPECT_NE(text.find("corrupt"), std::string::npos) << text;
        EXPECT_NE(run.err.find("[warning] " + text), std::string::npos) << run.err;
        EXPECT_TRUE(fs::exists(home() / "prefs.json.corrupt"));
    }
}

TEST_F(RunnerTest, NothingInTheHomeIsWrittenThroughALink) {
    const fs::path victim = Write("victim.txt", "someone else's\n");
    fs::create_symlink(victim, home() / "prefs.json.tmp");
    fs::create_symlink(victim, home() / "analytics.jsonl");
    // The start button sends an analytics event, and quitting saves the store.
    const RunResult run = Run({"--headless", "--script", Script("1.5 press StartButton\n2 quit\n").string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(ReadFileText(victim), "someone else's\n");
    // symlink_status looks at the entry itself, so a prefs.json that was a link to a regular file
    // would fail here.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(home() / "prefs.json")));
    EXPECT_FALSE(fs::exists(fs::symlink_status(home() / "prefs.json.tmp")));
    EXPECT_EQ(run.Find({{"kind", "analytics"}, {"status", "Start"}}) >= 0, true);
    EXPECT_NE(run.err.find("[warning] [AnalyticsService] cannot write"), std::string::npos) << run.err;
}

TEST_F(RunnerTest, ValidationKeepsToAPrivateHomeOfItsOwn) {
    // A home that someone planted where validation used to look, holding a file that would be
    // moved aside as corrupt.
    const fs::path temporary = Dir("tmp");
    const fs::path planted = Dir("planted");
    fs::create_directories(temporary);
    Write("planted/prefs.json", "not preferences");
    fs::create_directory_symlink(planted, temporary / "digit-runner-validate");
    const ScopedVariable tmpdir("TMPDIR", temporary.string());

    const RunResult run = Run({"--validate"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(ReadFileText(planted / "prefs.json"), "not preferences");
    EXPECT_FALSE(fs::exists(planted / "prefs.json.corrupt"));
    std::vector<std::string> left;
    // The planted link is the one entry expected; a private home left behind would add a second.
    for (const fs::directory_entry& entry : fs::directory_iterator(temporary)) left.push_back(entry.path().filename());
    EXPECT_EQ(left, std::vector<std::string>{"digit-runner-validate"}) << "the private home is removed afterwards";
}

TEST_F(RunnerTest, ADrAssetsThatNamesNoFolderIsNamedAndNothingRuns) {
    const std::string wrong = Dir("no-such-assets").string();
    const ScopedVariable assets("DR_ASSETS", wrong);
    // The element type is deduced from the first list, so that one has to be spelled out as a
    // vector.
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"--headless", "--until", "1"}, {"--validate"}, {"--balance"}}) {
        SCOPED_TRACE(arguments.front());
        const RunResult run = Run(arguments);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_NE(run.err.find("DR_ASSETS is '" + wrong + "', which is not a folder"), std::string::npos) << run.err;
        EXPECT_TRUE(run.trace.empty());
    }
}

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "TestDirectory.h"
#include "app/RunnerHarness.h"

// A session played in the window with --record is replayed headless to the same run: the same
// states, level events, analytics and coins; --verify-trace says so, or shows where they part.
namespace {

std::vector<std::string> Story(const std::filesystem::path& trace) {
    std::vector<std::string> story;
    std::istringstream lines(ReadFileText(trace));
    for (std::string line; std::getline(lines, line);) {
        const auto record = nlohmann::json::parse(line, nullptr, false);
        if (record.is_discarded()) continue;
        const std::string kind = record.value("kind", "");
        if (kind == "state" || kind == "level" || kind == "analytics" || kind == "prefs" || kind == "dump")
            story.push_back(line);
    }
    return story;
}

// Where two stories part: empty when they agree, else the first record that differs in each,
// cut to the stretch around the first character that differs (a dump holds the whole scene).
std::string FirstDifference(const std::vector<std::string>& played, const std::vector<std::string>& replayed) {
    const auto around = [](const std::string& line, std::size_t at) {
        const std::size_t from = at > 160 ? at - 160 : 0;
        return (from > 0 ? "..." : "") + line.substr(from, 320) + (from + 320 < line.size() ? "..." : "");
    };
    for (std::size_t i = 0; i < std::max(played.size(), replayed.size()); ++i) {
        const std::string& a = i < played.size() ? played[i] : "(the window's story ends here)";
        const std::string& b = i < replayed.size() ? replayed[i] : "(the replay's story ends here)";
        if (a == b) continue;
        std::size_t at = 0;
        while (at < a.size() && at < b.size() && a[at] == b[at]) ++at;
        return "record " + std::to_string(i + 1) + " of " + std::to_string(played.size()) + " in the window, " +
               std::to_string(replayed.size()) + " in the replay\n  window: " + around(a, at) +
               "\n  replay: " + around(b, at);
    }
    return "";
}

// The script with these lines put in at their times.
std::string WithLines(const std::string& script, std::vector<std::pair<double, std::string>> extra) {
    std::string out;
    std::istringstream lines(script);
    for (std::string line; std::getline(lines, line);) {
        const bool timed = !line.empty() && line[0] != '#';
        const double time = timed ? std::stod(line) : 0.0;
        while (timed && !extra.empty() && extra.front().first <= time) {
            out += std::to_string(extra.front().first) + " " + extra.front().second + "\n";
            extra.erase(extra.begin());
        }
        out += line + "\n";
    }
    for (const auto& [time, line] : extra) out += std::to_string(time) + " " + line + "\n";
    return out;
}

class RecordReplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = TestDirectory("record");
        std::filesystem::remove_all(dir_);
        for (const char* home : {"window", "replay", "verify"}) std::filesystem::create_directories(dir_ / home);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    int Run(const std::string& environment, const std::string& arguments) const {
        const std::string command = environment + " '" + std::string(DR_RUNNER_PATH) + "' " + arguments + " >'" +
                                    (dir_ / "out.txt").string() + "' 2>'" + (dir_ / "err.txt").string() + "'";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string Path(const std::string& name) const { return "'" + (dir_ / name).string() + "'"; }

    std::filesystem::path dir_;
};

TEST_F(RecordReplayTest, AWindowSessionReplaysHeadlessToTheSameRun) {
    // The window is driven by a winning script of level 1 that uses the pointer only, as a
    // player's hand would, and loses focus for a moment in the middle of the run (the game saves
    // then); uncapped: a recording steps at the fixed frame time anyway, so it need not wait for
    // real time. The recording holds what the game saw: pointer, focus, screen. The dumps are
    // the test's own look at the players' numbers, put into both runs at the same times.
    const std::vector<std::pair<double, std::string>> dumps{{9.0, "dump"}, {14.5, "dump"}};
    std::vector<std::pair<double, std::string>> extra{{7.0, "focus false"}, {7.5, "focus true"}};
    extra.insert(extra.begin() + 1, dumps.front());
    extra.push_back(dumps.back());
    std::sort(extra.begin(), extra.end());
    std::ofstream(dir_ / "window.txt")
        << WithLines(ReadFileText(std::string(DR_TEST_DATA_DIR) + "/designer/pointer_win_level1.txt"), extra);
    // A player's save with coins in it: the session changes it, so the replay needs the one it
    // started from, which the recording keeps beside itself.
    const std::filesystem::path save = std::string(DR_TEST_DATA_DIR) + "/designer/pointer_win_level1_prefs.json";
    std::filesystem::copy_file(save, dir_ / "window" / "prefs.json");
    ASSERT_EQ(Run("SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy",
                  "--uncapped --home " + Path("window") + " --script " + Path("window.txt") + " --record " +
                      Path("session.txt") + " --trace " + Path("window.jsonl")),
              0)
        << ReadFileText(dir_ / "err.txt");
    const std::string recording = ReadFileText(dir_ / "session.txt");
    EXPECT_NE(recording.find("0.000000 screen 720 1280\n"), std::string::npos) << recording;
    EXPECT_NE(recording.find(" down "), std::string::npos);
    EXPECT_NE(recording.find(" move "), std::string::npos);
    EXPECT_NE(recording.find("7.000000 focus false\n"), std::string::npos) << recording;
    EXPECT_NE(recording.find("7.500000 focus true\n"), std::string::npos) << recording;
    EXPECT_EQ(recording.find("press"), std::string::npos);
    EXPECT_EQ(recording.find("dump"), std::string::npos);

    const std::filesystem::path started = dir_ / "session.txt.prefs.json";
    ASSERT_TRUE(std::filesystem::exists(started)) << "the recording keeps no preferences it started from";
    EXPECT_EQ(ReadFileText(started), ReadFileText(save));
    EXPECT_NE(ReadFileText(dir_ / "window" / "prefs.json"), ReadFileText(save)) << "the session saved nothing of its own";
    for (const char* home : {"replay", "verify"}) std::filesystem::copy_file(started, dir_ / home / "prefs.json");

    std::ofstream(dir_ / "replay.txt") << WithLines(recording, dumps);
    ASSERT_EQ(Run("", "--headless --home " + Path("replay") + " --script " + Path("replay.txt") + " --trace " +
                          Path("replay.jsonl")),
              0)
        << ReadFileText(dir_ / "err.txt");
    EXPECT_EQ(ReadFileText(dir_ / "err.txt").find("another run"), std::string::npos) << ReadFileText(dir_ / "err.txt");
    const auto played = Story(dir_ / "window.jsonl");
    if (const std::string parted = FirstDifference(played, Story(dir_ / "replay.jsonl")); !parted.empty())
        ADD_FAILURE() << "the replay parts from the window's run at " << parted;
    // The focus loss saved, and both dumps were made.
    EXPECT_GE(std::count_if(played.begin(), played.end(),
                            [](const std::string& line) { return line.find("\"kind\":\"prefs\"") != std::string::npos; }),
              2);
    EXPECT_EQ(std::count_if(played.begin(), played.end(),
                            [](const std::string& line) { return line.find("\"kind\":\"dump\"") != std::string::npos; }),
              2);
    EXPECT_NE(ReadFileText(dir_ / "replay.jsonl").find("\"status\":\"Complete\""), std::string::npos);
    EXPECT_EQ(ReadFileText(dir_ / "window" / "prefs.json"), ReadFileText(dir_ / "replay" / "prefs.json"));

    // The replay checked against its own stored trace agrees; against a changed one it names
    // the first line that differs.
    EXPECT_EQ(Run("", "--headless --home " + Path("verify") + " --script " + Path("replay.txt") +
                          " --verify-trace " + Path("replay.jsonl")),
              0)
        << ReadFileText(dir_ / "out.txt");
    std::string changed = ReadFileText(dir_ / "replay.jsonl");
    const std::size_t complete = changed.find("\"status\":\"Complete\"");
    ASSERT_NE(complete, std::string::npos);
    changed.replace(complete, 19, "\"status\":\"Fail\"");
    std::ofstream(dir_ / "changed.jsonl") << changed;
    std::filesystem::remove_all(dir_ / "verify");
    std::filesystem::create_directories(dir_ / "verify");
    std::filesystem::copy_file(started, dir_ / "verify" / "prefs.json");
    EXPECT_EQ(Run("", "--headless --home " + Path("verify") + " --script " + Path("replay.txt") +
                          " --verify-trace " + Path("changed.jsonl")),
              3);
    EXPECT_NE(ReadFileText(dir_ / "out.txt").find("first difference at line"), std::string::npos);
    EXPECT_NE(ReadFileText(dir_ / "out.txt").find("\"status\":\"Fail\""), std::string::npos);

    // Replayed at another seed it is another run, and the replay says so.
    std::filesystem::create_directories(dir_ / "other");
    EXPECT_EQ(Run("", "--headless --seed 1 --until 0.1 --home " + Path("other") + " --script " + Path("replay.txt")), 0);
    EXPECT_NE(ReadFileText(dir_ / "err.txt").find("warning: the recording was made at --dt 0.0333333351 --seed 0 and is "
                                          "replayed at --dt 0.0333333351 --seed 1: that is another run"),
              std::string::npos)
        << ReadFileText(dir_ / "err.txt");
}

// A session that never ends (the game crashes, or is killed) keeps the input the game had when
// it went: each frame's lines are on disk before the frame runs. The window is killed as soon as
// its recording shows the drag's press, and what it left replays.
TEST_F(RecordReplayTest, ASessionKilledMidwayKeepsTheInputItHadAndReplays) {
    std::ofstream(dir_ / "window.txt") << "1.5 tap 360 640\n1.6 drag -192 0.4\n20 quit\n";
    const std::string session = (dir_ / "session.txt").string();
    const pid_t pid = SpawnRunner({"--home", (dir_ / "window").string(), "--script", (dir_ / "window.txt").string(),
                                   "--record", session},
                                  {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy"});
    ASSERT_GT(pid, 0);
    // The window runs at real time, so the press comes about 1.6 s in and the quit at 20 s: a
    // recording that keeps its lines back until the end shows nothing before the window is gone.
    int status = 0;
    bool ended = false;
    while (ReadFileText(session).find(" down ") == std::string::npos && !ended) {
        ended = waitpid(pid, &status, WNOHANG) == pid;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    if (!ended) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
    }
    ASSERT_FALSE(ended) << "the recording showed no press while the window ran:\n" << ReadFileText(session);
    const std::string recording = ReadFileText(session);
    EXPECT_NE(recording.find("\n1.500000 tap 360 640\n1.600000 down 360 640\n"), std::string::npos) << recording;
    EXPECT_EQ(recording.find("quit"), std::string::npos) << recording;
    EXPECT_EQ(Run("", "--headless --home " + Path("replay") + " --until 2 --script " + Path("session.txt")), 0)
        << ReadFileText(dir_ / "err.txt");
}

// A session that starts from no saved progress leaves no preferences beside its recording, not
// even those an earlier recording of that name left, which the replay would start from.
TEST_F(RecordReplayTest, ARecordingFromNoSavedProgressKeepsNoEarlierPreferences) {
    const std::filesystem::path kept = dir_ / "session.txt.prefs.json";
    std::filesystem::copy_file(std::string(DR_TEST_DATA_DIR) + "/designer/pointer_win_level1_prefs.json", kept);
    ASSERT_EQ(Run("SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy",
                  "--until 0.2 --home " + Path("window") + " --record " + Path("session.txt")),
              0)
        << ReadFileText(dir_ / "err.txt");
    EXPECT_FALSE(std::filesystem::exists(kept));
}

}  // namespace

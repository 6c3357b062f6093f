#include "TestDirectory.h"
#include <gtest/gtest.h>
#include <stb_image.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

struct WindowRun {
    int status = -1;
    std::string out;
    std::string err;
};

// A file that cannot be opened gives an empty string, so a missing capture shows up as a failed
// search in the test.
std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class WindowRunnerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // One folder per test: ctest runs tests side by side.
        dir_ = TestDirectory("platform-runner");
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    // `runner` is the program to run: the built runner unless a test copies it elsewhere;
    // `environment` is put before it on the command line.
    WindowRun Start(const std::string& arguments, const std::string& environment = "",
                    const std::string& runner = DR_RUNNER_PATH) const {
        // The extra environment follows the two SDL settings, so it can add to them or override
        // them. Paths stand in single quotes to survive spaces, so none may itself contain a
        // single quote.
        const std::string command = "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy " + environment + " '" +
                                    runner + "' --home '" + dir_.string() + "' " + arguments + " >'" +
                                    (dir_ / "out.txt").string() + "' 2>'" + (dir_ / "err.txt").string() + "'";
        WindowRun run;
        const int status = std::system(command.c_str());
        // std::system returns a wait status, which must be unpacked to get the exit code. An
        // abnormal end becomes -1, a value that no exit code can have.
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        run.out = ReadFile(dir_ / "out.txt");
        run.err = ReadFile(dir_ / "err.txt");
        return run;
    }

    std::filesystem::path dir_;
};

// GL 3.3 core and GLES 3.0 (the browser's WebGL 2) draw the same frame from the same shaders.
TEST_F(WindowRunnerTest, ScreenshotHoldsTheLastFrameInEitherContext) {
    for (const char* context : {"", "--gles"}) {
        SCOPED_TRACE(context);
        const auto shot = dir_ / "shot.png";
        // Without this the second pass could read the picture left by the first.
        std::filesystem::remove(shot);
        const WindowRun run = Start("--data '" + std::string(DR_TEST_DATA_DIR) +
                                    "/platform' --scene RenderCheck --until 0.2 " + context + " --screenshot '" +
                                    shot.string() + "'");
        // GTEST_SKIP returns from the test body, so a skip in the first pass leaves out the second
        // too.
        if (run.status == 1 && run.err.find("cannot") != std::string::npos) GTEST_SKIP() << run.err;
        ASSERT_EQ(run.status, 0) << run.err;
        int width = 0, height = 0, channels = 0;
        // The last argument forces three bytes per pixel whatever the file holds, and the offset
        // below relies on that.
        unsigned char* pixels = stbi_load(shot.string().c_str(), &width, &height, &channels, 3);
        ASSERT_NE(pixels, nullptr) << "no readable screenshot at " << shot;
        EXPECT_EQ(width, 720);
        EXPECT_EQ(height, 1280);
        // Row 640, column 360 of a 720-wide picture is pixel 461160, so its red byte lies at
        // offset 1383480.
        const unsigned char* middle = pixels + (640 * 720 + 360) * 3;
        EXPECT_GT(middle[0], 150) << "the red cube is in the middle";
        // The bytes add as int, so 200 + 100 counts as 300 and does not wrap.
        EXPECT_LT(middle[1] + middle[2], 40);
        stbi_image_free(pixels);
    }
}

TEST_F(WindowRunnerTest, UncappedReportsItsFrameRate) {
    const WindowRun run = Start("--uncapped --until 1");
    if (run.status == 1 && run.err.find("cannot") != std::string::npos) GTEST_SKIP() << run.err;
    ASSERT_EQ(run.status, 0) << run.err;
    double fps = 0;
    const auto at = run.out.find("uncapped: ");
    ASSERT_NE(at, std::string::npos) << run.out;
    // The rate follows the first comma after the marker: in "uncapped: x, 60.5 frames per second"
    // the scan starts at 60.5.
    ASSERT_EQ(std::sscanf(run.out.c_str() + run.out.find(", ", at) + 2, "%lf frames per second", &fps), 1) << run.out;
    EXPECT_GT(fps, 0.0) << run.out;
    EXPECT_EQ(Start("--headless --uncapped --until 0.1").status, 1) << "the window's options need the window";
}

// The window keeps its programs in the user's cache directory (an absolute XDG_CACHE_HOME, else
// ~/.cache), and a second run links them from there: it writes none of them again.
TEST_F(WindowRunnerTest, ProgramsAreKeptInTheUsersCacheDirectoryForTheNextRun) {
    namespace fs = std::filesystem;
    const std::string home = (dir_ / "user").string();
    const struct {
        std::string environment;
        fs::path kept;
    } cases[] = {
        {"XDG_CACHE_HOME='" + (dir_ / "cache").string() + "'", dir_ / "cache" / "digit-runner" / "programs"},
        {"XDG_CACHE_HOME=relative/cache HOME='" + home + "'", fs::path(home) / ".cache" / "digit-runner" / "programs"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.environment);
        const auto inodes = [&] {
            std::vector<std::pair<fs::path, ino_t>> found;
            if (fs::is_directory(c.kept))
                for (const auto& entry : fs::directory_iterator(c.kept)) {
                    struct stat s {};
                    ::stat(entry.path().c_str(), &s);
                    found.emplace_back(entry.path(), s.st_ino);
                }
            std::sort(found.begin(), found.end());
            return found;
        };
        const WindowRun first = Start("--until 0.5", c.environment);
        if (first.status == 1 && first.err.find("cannot") != std::string::npos) GTEST_SKIP() << first.err;
        ASSERT_EQ(first.status, 0) << first.err;
        const auto made = inodes();
        EXPECT_GE(made.size(), 6u) << "the boot screen's, the world's and the UI's programs";
        ASSERT_EQ(Start("--until 0.5", c.environment).status, 0);
        EXPECT_EQ(inodes(), made) << "the second run compiled and kept programs again";
    }
}

// A window run's process ends as soon as the game has quit, without closing the window: its
// status, the trace it wrote and what it said on standard error must all get out first.
TEST_F(WindowRunnerTest, ARunEndingAtOnceLeavesItsStatusTraceAndMessages) {
    struct Case {
        const char* arguments;
        int status;
        const char* traceHas;
        const char* errorHas;
    };
    for (const Case& c : {Case{"--until 0.3", 0, "\"event\":\"loaded\",\"name\":\"Boot\"}\n", ""},
                          Case{"--scene NoSuchScene --until 0.3", 2, "", "no scene of that name"}}) {
        SCOPED_TRACE(c.arguments);
        const auto trace = dir_ / "trace.jsonl";
        std::filesystem::remove(trace);
        const WindowRun run = Start(std::string(c.arguments) + " --trace '" + trace.string() + "'");
        if (run.status == 1 && run.err.find("cannot") != std::string::npos) GTEST_SKIP() << run.err;
        EXPECT_EQ(run.status, c.status) << run.err;
        const std::string written = ReadFile(trace);
        EXPECT_NE(written.find(c.traceHas), std::string::npos) << written;
        if (!written.empty()) {
            EXPECT_EQ(written.back(), '\n') << "the trace's last record is whole";
        }
        EXPECT_NE(run.err.find(c.errorHas), std::string::npos) << run.err;
    }
}

// What a designer asked the run to write, cut short by a full disk, must not pass for the whole
// session: a recording would replay as another run, a trace would compare as one, a screenshot
// would be a broken picture.
TEST_F(WindowRunnerTest, ARecordingTraceOrScreenshotThatCannotBeWrittenInFullFailsTheRun) {
    for (const char* written : {"--record", "--trace", "--screenshot"}) {
        SCOPED_TRACE(written);
        const WindowRun run = Start(std::string("--until 0.3 ") + written + " /dev/full");
        // No window on this machine is a skip, as in the tests above.
        if (run.err.find("cannot write") == std::string::npos && run.err.find("cannot") != std::string::npos)
            GTEST_SKIP() << run.err;
        EXPECT_EQ(run.status, 1) << run.err;
        const std::string option = written;
        const std::string what = option == "--record" ? "recording" : option == "--trace" ? "trace file" : "screenshot";
        EXPECT_NE(run.err.find("digit-runner: cannot write the " + what + " '/dev/full': No space left on device"),
                  std::string::npos)
            << run.err;
    }
}

TEST_F(WindowRunnerTest, ScreenshotNeedsTheWindowAndAFileName) {
    const WindowRun headless =
        Start("--headless --until 0.1 --screenshot '" + (dir_ / "x.png").string() + "'");
    EXPECT_EQ(headless.status, 1);
    EXPECT_NE(headless.err.find("--screenshot needs the window"), std::string::npos) << headless.err;
    EXPECT_FALSE(std::filesystem::exists(dir_ / "x.png"));

    // The shell takes the redirections that Start appends, so the runner sees --screenshot as its
    // last argument.
    const WindowRun missing = Start("--until 0.1 --screenshot");
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("--screenshot needs a file name"), std::string::npos) << missing.err;
}

// The window lives in a module beside the runner, loaded only to open a window: a headless
// run maps no window, GL or sound library, and a runner without its module says so and stops.
TEST_F(WindowRunnerTest, OnlyAWindowRunLoadsTheWindowModule) {
    // LD_DEBUG=files has the loader name every object it maps, on standard error.
    const WindowRun headless = Start("--headless --until 0.1", "LD_DEBUG=files");
    ASSERT_EQ(headless.status, 0) << headless.err;
    for (const char* library : {"digit-runner-window", "libSDL2", "libepoxy", "libGL"})
        EXPECT_EQ(headless.err.find(library), std::string::npos) << library << " loaded by a headless run";

    const WindowRun window = Start("--until 0.001", "LD_DEBUG=files");
    if (window.status == 1 && window.err.find("cannot") != std::string::npos) GTEST_SKIP() << window.err;
    ASSERT_EQ(window.status, 0) << window.err;
    // Shows that the loader's trace does name the module when it is loaded; without this the
    // absent names above would prove little.
    EXPECT_NE(window.err.find("digit-runner-window.so"), std::string::npos);

    // The copy gets a folder of its own, so no module lies beside it.
    const auto alone = dir_ / "alone" / "digit-runner";
    std::filesystem::create_directories(alone.parent_path());
    std::filesystem::copy_file(DR_RUNNER_PATH, alone);
    const WindowRun lost = Start("--until 0.1", "", alone.string());
    EXPECT_EQ(lost.status, 1);
    EXPECT_NE(lost.err.find("cannot load the window"), std::string::npos) << lost.err;
    EXPECT_EQ(Start("--headless --until 0.1", "", alone.string()).status, 0) << "headless needs no module";
}

}  // namespace

#include <benchmark/benchmark.h>

// Built only with the window (the hello program is built beside it then).
#ifdef DR_HELLO_WINDOW_PATH

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "BenchFigures.h"
#include "ChildProcess.h"
#include "LevelFamily.h"

#include "engine/PreferencesStore.h"

// How fast the window draws the running game with no frame cap, at level 1 and at the level
// family's 200 copies of level 1's gates and obstacles, against glmark2's `build` scene drawn
// at the same size by the same GL driver, in turn in the same run. The game draws under SDL's
// offscreen driver; glmark2 knows only X, so it renders off-screen under a private Xvfb.
// Both take the driver's environment as it is given (LP_NUM_THREADS, for one).
namespace {

constexpr const char* kGlmark = "/usr/bin/glmark2";
constexpr const char* kXvfbRun = "/usr/bin/xvfb-run";
// The start button is pressed at 1 s; frames are counted from 2.5 s to 7.5 s, all of them of
// a player running down the track (level 1's finish comes at 14 s).
constexpr const char* kShortRun = "2.5";
constexpr const char* kLongRun = "7.5";

std::filesystem::path Scratch() {
    return std::filesystem::temp_directory_path() / "dr-frame-rate-bench";
}

// The first number after `marker` on a line of the file that holds it.
std::optional<double> NumberAfter(const std::filesystem::path& file, const std::string& marker) {
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);)
        if (const auto at = line.find(marker); at != std::string::npos)
            return std::strtod(line.c_str() + at + marker.size(), nullptr);
    return std::nullopt;
}

struct UncappedRun {
    bool ok = false;
    double frames = 0.0, seconds = 0.0;
};

// A fresh home whose start number no block can bring down, so the player runs all the way.
UncappedRun PlayUncapped(const std::filesystem::path& data, const char* until) {
    const std::filesystem::path home = Scratch() / "home";
    std::filesystem::remove_all(home);
    std::filesystem::create_directories(home);
    engine::PreferencesStore prefs(home / "prefs.json");
    prefs.SetInt("startNumber", 1000000);
    if (!prefs.Save()) return {};
    const std::filesystem::path script = Scratch() / "start.txt";
    std::ofstream(script) << "1.0 press StartButton\n";
    std::vector<std::string> arguments = {DR_RUNNER_PATH, "--home",  home.string(), "--script", script.string(),
                                          "--until",      until,     "--uncapped"};
    if (!data.empty()) arguments.insert(arguments.end(), {"--data", data.string()});
    const std::filesystem::path output = Scratch() / "uncapped.txt";
    if (!ChildProcess::Run(arguments, output.string()).ok) return {};
    // "uncapped: N frames in S s, F frames per second"
    const auto frames = NumberAfter(output, "uncapped: ");
    const auto seconds = NumberAfter(output, " frames in ");
    if (!frames || !seconds) return {};
    return {true, *frames, *seconds};
}

// Frames a second between the short run's end and the long run's: start-up and the menu
// before the start press are in both, and drop out.
std::optional<double> RunningFrameRate(const std::filesystem::path& data) {
    const UncappedRun shortRun = PlayUncapped(data, kShortRun);
    const UncappedRun longRun = PlayUncapped(data, kLongRun);
    if (!shortRun.ok || !longRun.ok || longRun.seconds <= shortRun.seconds) return std::nullopt;
    return (longRun.frames - shortRun.frames) / (longRun.seconds - shortRun.seconds);
}

std::optional<double> GlmarkBuildFrameRate() {
    const std::filesystem::path output = Scratch() / "glmark2.txt";
    const ChildProcess run = ChildProcess::Run({kXvfbRun, "-a", "-s", "-screen 0 720x1280x24", kGlmark, "--off-screen",
                                                "-s", "720x1280", "-b", "build:duration=5"},
                                               output.string());
    if (!run.ok) return std::nullopt;
    // "[build] <default>: FPS: 511 FrameTime: 1.959 ms"
    return NumberAfter(output, "FPS: ");
}

double Median(std::vector<double> v) {
    if (v.empty()) return 0.0;
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
    return v[v.size() / 2];
}

void BM_WindowUncappedFrameRate(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    if (!std::filesystem::exists(kGlmark) || !std::filesystem::exists(kXvfbRun)) {
        state.SkipWithError("glmark2 or xvfb-run is missing (apt-get install glmark2-x11 xvfb; ./dev bench does)");
        return;
    }
    std::filesystem::create_directories(Scratch());
    const std::filesystem::path family = Scratch() / "level-family-200";
    bench::WriteLevelFamilyOverlay(DR_ASSETS_DIR, 200, family);
    std::vector<double> glmark, level1, family200;
    for (auto _ : state) {
        const auto baseline = GlmarkBuildFrameRate();
        if (!baseline) {
            state.SkipWithError("glmark2 failed under xvfb-run");
            break;
        }
        const auto atScale = RunningFrameRate(family);
        const auto shipped = RunningFrameRate({});
        if (!atScale || !shipped) {
            state.SkipWithError("the game failed uncapped (no GL under the offscreen driver?)");
            break;
        }
        glmark.push_back(*baseline);
        family200.push_back(*atScale);
        level1.push_back(*shipped);
        state.SetIterationTime(std::stod(kLongRun) - std::stod(kShortRun));
    }
    state.counters["glmarkFps"] = Median(glmark);
    state.counters["level1Fps"] = Median(level1);
    state.counters["family200Fps"] = Median(family200);
}
BENCHMARK(BM_WindowUncappedFrameRate)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

[[maybe_unused]] const int kFigures = bench::AddFigures([](const bench::Results& results) {
    std::vector<bench::Figure> figures;
    if (auto run = results.find("BM_WindowUncappedFrameRate/iterations:3/manual_time"); run != results.end()) {
        const auto& counters = run->second.counters;
        figures.push_back({"window: uncapped fps, 200x level 1's objects", counters.at("family200Fps"),
                           "glmark2 build at 720x1280, fps", counters.at("glmarkFps"), "ratio >= 0.5 (medians)"});
        figures.push_back({"window: uncapped fps, level 1", counters.at("level1Fps"), "glmark2 build at 720x1280, fps",
                           counters.at("glmarkFps"), "higher is better (medians)"});
    }
    return figures;
});

}  // namespace

#endif  // DR_HELLO_WINDOW_PATH

#include <benchmark/benchmark.h>

// Built only with the window (the hello program is built beside it then).
#ifdef DR_HELLO_WINDOW_PATH

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "BenchFigures.h"
#include "ChildProcess.h"

// The game's window against the least program that opens the same window (digit-hello-window,
// built beside the benchmarks), run in turn so both see the same machine. SDL's offscreen
// driver gives both a GL context with no display; sound goes to SDL's dummy device.
namespace {

void UseOffscreenWindow() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
}

std::string FreshHome() {
    const auto home = std::filesystem::temp_directory_path() / "dr-window-bench";
    std::filesystem::remove_all(home);
    return home.string();
}

ChildProcess Game(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), {DR_RUNNER_PATH, "--home", FreshHome()});
    return ChildProcess::Run(arguments);
}

// Exec to the exit that follows the first presented frame: the game runs until a moment after
// its first frame, the hello program presents once. Medians, as one slow start must not move it.
void BM_WindowFirstFrame(benchmark::State& state) {
    UseOffscreenWindow();
    std::vector<double> game, hello;
    for (auto _ : state) {
        const ChildProcess g = Game({"--until", "0.001"});
        const ChildProcess h = ChildProcess::Run({DR_HELLO_WINDOW_PATH});
        if (!g.ok || !h.ok) {
            state.SkipWithError("a window program failed (no GL under the offscreen driver?)");
            break;
        }
        game.push_back(g.wallSeconds);
        hello.push_back(h.wallSeconds);
        state.SetIterationTime(g.wallSeconds);
    }
    const auto median = [](std::vector<double> v) {
        if (v.empty()) return 0.0;
        std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
        return v[v.size() / 2];
    };
    state.counters["gameSeconds"] = median(game);
    state.counters["helloSeconds"] = median(hello);
}
BENCHMARK(BM_WindowFirstFrame)->UseManualTime()->Iterations(15)->Unit(benchmark::kMillisecond);

// Peak resident memory over 5 s in the main menu, presenting at 30 frames a second.
void BM_WindowPeakMemory(benchmark::State& state) {
    UseOffscreenWindow();
    double game = 0.0, hello = 0.0;
    for (auto _ : state) {
        const ChildProcess g = Game({"--until", "5"});
        const ChildProcess h = ChildProcess::Run({DR_HELLO_WINDOW_PATH, "5"});
        if (!g.ok || !h.ok) {
            state.SkipWithError("a window program failed (no GL under the offscreen driver?)");
            break;
        }
        game = std::max(game, g.peakMiB);
        hello = std::max(hello, h.peakMiB);
        state.SetIterationTime(g.wallSeconds);
    }
    state.counters["gameMiB"] = game;
    state.counters["helloMiB"] = hello;
}
BENCHMARK(BM_WindowPeakMemory)->UseManualTime()->Iterations(2)->Unit(benchmark::kMillisecond);

// The CPU time of 10 s of a still game: a run that goes on 10 s longer than another, less that
// other. Paused: the start button at 1.5 s and the pause button at 2 s; idle: the main menu
// left alone.
void StillWindowCpu(benchmark::State& state, bool paused) {
    UseOffscreenWindow();
    std::vector<std::string> script;
    if (paused) {
        const auto file = std::filesystem::temp_directory_path() / "dr-pause-bench.txt";
        std::ofstream(file) << "1.5 press StartButton\n2.0 press PauseButton\n";
        script = {"--script", file.string()};
    }
    const auto run = [&](const char* until) {
        std::vector<std::string> arguments = script;
        arguments.insert(arguments.end(), {"--until", until});
        return Game(arguments);
    };
    double cpu = 0.0, wall = 0.0;
    for (auto _ : state) {
        const ChildProcess shortRun = run("2.1");
        const ChildProcess longRun = run("12.1");
        if (!shortRun.ok || !longRun.ok) {
            state.SkipWithError("the game failed (no GL under the offscreen driver?)");
            break;
        }
        cpu = longRun.cpuSeconds - shortRun.cpuSeconds;
        wall = longRun.wallSeconds - shortRun.wallSeconds;
        state.SetIterationTime(wall);
    }
    state.counters["cpuSeconds"] = cpu;
    state.counters["wallSeconds"] = wall;
}
void BM_PausedWindowCpu(benchmark::State& state) {
    StillWindowCpu(state, true);
}
void BM_IdleMenuWindowCpu(benchmark::State& state) {
    StillWindowCpu(state, false);
}
BENCHMARK(BM_PausedWindowCpu)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IdleMenuWindowCpu)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

[[maybe_unused]] const int kFigures = bench::AddFigures([](const bench::Results& results) {
    std::vector<bench::Figure> figures;
    if (auto run = results.find("BM_WindowFirstFrame/iterations:15/manual_time"); run != results.end())
        figures.push_back({"window: exec to exit after the first frame, s", run->second.counters.at("gameSeconds"),
                           "the hello-window program, s", run->second.counters.at("helloSeconds"),
                           "ratio <= 1.2 (medians)"});
    if (auto run = results.find("BM_WindowPeakMemory/iterations:2/manual_time"); run != results.end())
        figures.push_back({"window: peak memory over 5 s, MiB", run->second.counters.at("gameMiB"),
                           "the hello-window program, MiB", run->second.counters.at("helloMiB"),
                           "game - hello <= 15 MiB"});
    for (const auto& [name, what] : {std::pair{"BM_PausedWindowCpu", "window: CPU s in 10 s of the paused game"},
                                     std::pair{"BM_IdleMenuWindowCpu", "window: CPU s in 10 s of the idle menu"}})
        if (auto run = results.find(std::string(name) + "/iterations:1/manual_time"); run != results.end())
            figures.push_back({what, run->second.counters.at("cpuSeconds"), "wall-clock s of those 10 s",
                               run->second.counters.at("wallSeconds"), "small: the share of a core"});
    return figures;
});

}  // namespace

#endif  // DR_HELLO_WINDOW_PATH

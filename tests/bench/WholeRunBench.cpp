#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "BenchFigures.h"
#include "ChildProcess.h"

// The whole level-1 win as a player's tester runs it: a new digit-runner process, headless,
// from exec through start-up, the run, the fight and the reward to its exit.
namespace {

// The simulated seconds of the script: it quits at 31.5 s.
constexpr double kScriptSeconds = 31.5;

void BM_WholeLevelOneWinHeadless(benchmark::State& state) {
    const auto home = std::filesystem::temp_directory_path() / "dr-whole-win-bench";
    const std::string script = std::string(DR_TEST_DATA_DIR) + "/app/playthrough/win_level1.txt";
    double cpu = 0.0;
    for (auto _ : state) {
        // A fresh home each time: the first win saves, as a new player's does.
        std::filesystem::remove_all(home);
        const ChildProcess run =
            ChildProcess::Run({DR_RUNNER_PATH, "--headless", "--home", home.string(), "--script", script});
        if (!run.ok) {
            state.SkipWithError("digit-runner failed");
            break;
        }
        state.SetIterationTime(run.wallSeconds);
        cpu += run.cpuSeconds;
    }
    state.counters["cpuSeconds"] = benchmark::Counter(cpu, benchmark::Counter::kAvgIterations);
    std::filesystem::remove_all(home);
}
BENCHMARK(BM_WholeLevelOneWinHeadless)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

[[maybe_unused]] const int kFigures = bench::AddFigures([](const bench::Results& results) {
    std::vector<bench::Figure> figures;
    const auto run = results.find("BM_WholeLevelOneWinHeadless/iterations:20/manual_time");
    if (run == results.end()) return figures;
    figures.push_back({"level-1 win headless, start-up included: game s", kScriptSeconds,
                       "wall-clock s of the whole process", run->second.seconds, "ratio >= 2000"});
    figures.push_back({"the same: game s", kScriptSeconds, "CPU s of the whole process",
                       run->second.counters.at("cpuSeconds"), "(CPU terms)"});
    return figures;
});

}  // namespace

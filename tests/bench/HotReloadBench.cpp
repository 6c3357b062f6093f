/*
 * Times two ways of looking at the data files and two ways of getting a level back. The benchmarks
 * that need the game build a Game, which loads the scene and runs ten frames before timing starts;
 * the stat benchmark needs only the resource roots. HotReload works on the engine that Game owns,
 * so it is declared after it and destroyed first. Both level benchmarks end an iteration with one
 * step of the same length, so their times compare.
 */
#include <benchmark/benchmark.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "AllocationCount.h"
#include "core/GameBrain.h"
#include "core/level/LevelBrain.h"
#include "core/states/MainMenuState.h"
#include "designer/HotReload.h"
#include "engine/Engine.h"
#include "engine/ResourceRoots.h"

// Hot reload's cost in the window: the check the timer makes twice a second when nothing
// changed, beside a bare stat of the same files (its floor); and a changed level template read
// again and the level rebuilt, beside the game's own restart of the same level.
namespace {

namespace fs = std::filesystem;

struct Game {
    explicit Game(const fs::path& overlay = {}) {
        home = fs::temp_directory_path() / "dr-hotreload-bench";
        fs::create_directories(home);
        engine::EngineConfig config;
        config.resourceRoots = {DR_ASSETS_DIR};
        // The later root wins, so the overlay's Level_1.json hides the shipped one, which stays
        // untouched.
        if (!overlay.empty()) config.resourceRoots.push_back(overlay);
        config.homeDirectory = home;
        config.echoLog = false;
        engine = std::make_unique<engine::Engine>(config);
        engine->LoadScene("SampleScene");
        for (int i = 0; i < 10; ++i) engine->Step(1.0f / 30.0f);
    }
    fs::path home;
    std::unique_ptr<engine::Engine> engine;
};

void BM_HotReloadIdleCheck(benchmark::State& state) {
    Game game;
    HotReload reload(*game.engine);
    long long allocations = 0;
    for (auto _ : state) {
        // The counter covers the whole program, so it is read right around the check; 3000
        // allocations over 1000 iterations would show as 3 a check.
        const long long before = AllocationCount();
        reload.CheckNow();
        allocations += AllocationCount() - before;
    }
    state.counters["allocsPerCheck"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_HotReloadIdleCheck)->Unit(benchmark::kMicrosecond);

void BM_StatEveryDataFile(benchmark::State& state) {
    engine::ResourceRoots roots;
    roots.AddRoot(DR_ASSETS_DIR);
    std::vector<fs::path> files;
    // Listing and lookup come before the loop, so that only the stat calls are timed.
    for (const std::string& path : roots.List("")) files.push_back(*roots.Find(path));
    for (auto _ : state) {
        long long total = 0;
        for (const fs::path& file : files) {
            struct stat info {};
            if (::stat(file.c_str(), &info) == 0) total += info.st_size;
        }
        benchmark::DoNotOptimize(total);
    }
    state.counters["files"] = static_cast<double>(files.size());
}
BENCHMARK(BM_StatEveryDataFile)->Unit(benchmark::kMicrosecond);

void BM_HotReloadLevelChange(benchmark::State& state) {
    const fs::path overlay = fs::temp_directory_path() / "dr-hotreload-bench-data";
    fs::create_directories(overlay / "Levels" / "Templates");
    const fs::path level = overlay / "Levels" / "Templates" / "Level_1.json";
    // The copy must be in place before the Game below gets its roots. Its bytes stay the same in
    // later iterations, so each rebuild is of the same level.
    fs::copy_file(fs::path(DR_ASSETS_DIR) / "Levels" / "Templates" / "Level_1.json", level,
                  fs::copy_options::overwrite_existing);
    Game game(overlay);
    HotReload reload(*game.engine);
    for (auto _ : state) {
        // A new file renamed over the old, as an editor saves.
        fs::copy_file(level, overlay / "next.json", fs::copy_options::overwrite_existing);
        fs::rename(overlay / "next.json", level);
        reload.CheckNow();
        // With the rebuild still pending, the time would cover little more than the check, so the
        // run is reported as failed.
        if (reload.rebuildPending()) state.SkipWithError("the level was not rebuilt");
        game.engine->Step(1.0f / 30.0f);
    }
}
BENCHMARK(BM_HotReloadLevelChange)->Unit(benchmark::kMillisecond);

void BM_GameRestartsTheLevel(benchmark::State& state) {
    Game game;
    engine::Engine::Scope scope(*game.engine);
    for (auto _ : state) {
        // The menu state is set before the level is loaded again, and both are timed along with
        // the step.
        Ostrale::Core::GameBrain::Require().SetState(Ostrale::Core::States::MainMenuState::Instance());
        Ostrale::Core::Level::LevelBrain::Require().LoadSameLevel(true, false);
        game.engine->Step(1.0f / 30.0f);
    }
}
BENCHMARK(BM_GameRestartsTheLevel)->Unit(benchmark::kMillisecond);

}  // namespace

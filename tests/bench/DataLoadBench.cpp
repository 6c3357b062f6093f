#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/Engine.h"
#include "engine/Scene.h"

// The cost of the data path: a level template copied into a scene (what every level build
// does), a template file read and compiled from text (parsing, compiling and the check
// build), and the game's scene file read and compiled again.
namespace {

constexpr const char* kLevel = "Levels/Templates/Level_1";

engine::EngineConfig Config() {
    engine::EngineConfig config;
    config.resourceRoots = {DR_ASSETS_DIR};
    config.homeDirectory = std::filesystem::temp_directory_path() / "dr-data-load-bench";
    std::filesystem::remove_all(config.homeDirectory);
    config.echoLog = false;
    return config;
}

void BM_CopyLevelTemplate(benchmark::State& state) {
    engine::Engine engine(Config());
    const engine::TemplateRef level = engine.resources().LoadTemplate(kLevel);
    const int copies = static_cast<int>(state.range(0));
    for (auto _ : state) {
        engine::Scene staging(engine, "(bench)", false);
        staging.BeginBatch();
        for (int i = 0; i < copies; ++i) benchmark::DoNotOptimize(&staging.Instantiate(*level));
        staging.EndBatch();
    }
    state.SetItemsProcessed(state.iterations() * copies);
}
BENCHMARK(BM_CopyLevelTemplate)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);

void BM_CompileLevelTemplate(benchmark::State& state) {
    engine::Engine engine(Config());
    std::ifstream in(std::filesystem::path(DR_ASSETS_DIR) / (std::string(kLevel) + ".json"));
    std::stringstream text;
    text << in.rdbuf();
    // The templates it nests are loaded once, as a level build finds them.
    engine.resources().LoadTemplate(kLevel);
    for (auto _ : state) benchmark::DoNotOptimize(engine.resources().CompileTemplate("Level_1.json", text.str()));
}
BENCHMARK(BM_CompileLevelTemplate)->Unit(benchmark::kMillisecond);

void BM_CompileScene(benchmark::State& state) {
    engine::Engine engine(Config());
    engine.resources().LoadSceneFile("SampleScene");
    for (auto _ : state) {
        const std::string error = engine.resources().Reload("Scenes/SampleScene");
        if (!error.empty()) state.SkipWithError(error.c_str());
    }
}
BENCHMARK(BM_CompileScene)->Unit(benchmark::kMillisecond);

}  // namespace

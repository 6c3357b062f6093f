#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "BenchFigures.h"
#include "LevelFamily.h"

#include "core/level/LevelBrain.h"
#include "engine/Engine.h"
#include "engine/physics/ContactSystem.h"

// A running frame of the level family (LevelFamily.h) should cost in proportion to the
// level's size.
namespace {

constexpr float kFrame = 1.0f / 30.0f;
constexpr int kRunFrames = 150;

// A resource root that overlays Level_1's template with the generated one.
std::filesystem::path WriteOverlay(int copies) {
    const auto root = std::filesystem::temp_directory_path() / ("dr-level-family-" + std::to_string(copies));
    bench::WriteLevelFamilyOverlay(DR_ASSETS_DIR, copies, root);
    return root;
}

void StartLevel(engine::Engine& engine, bool rebuild) {
    auto& levels = Ostrale::Core::Level::LevelBrain::Require();
    if (rebuild) levels.LoadSameLevel(true, true);
    else levels.StartLevel();
    for (int i = 0; i < 10; ++i) engine.Step(kFrame);
}

void BM_LevelFamilyFrame(benchmark::State& state) {
    const int copies = static_cast<int>(state.range(0));
    engine::EngineConfig config;
    config.resourceRoots = {DR_ASSETS_DIR, WriteOverlay(copies)};
    config.homeDirectory = std::filesystem::temp_directory_path() / "dr-level-family-home";
    std::filesystem::remove_all(config.homeDirectory);
    config.echoLog = false;
    engine::Engine engine(config);
    // A start number no block can bring down, so every measured frame is of a running player.
    engine.preferences().SetInt("startNumber", 1000000);
    engine.LoadScene("SampleScene");
    for (int i = 0; i < 5; ++i) engine.Step(kFrame);
    StartLevel(engine, false);

    int frames = 0;
    for (auto _ : state) {
        engine.Step(kFrame);
        if (++frames % kRunFrames == 0) {
            state.PauseTiming();
            StartLevel(engine, true);
            state.ResumeTiming();
        }
    }
    state.counters["copies"] = copies;
    state.counters["colliders"] = static_cast<double>(engine.System<engine::ContactSystem>().colliderCount());
}
BENCHMARK(BM_LevelFamilyFrame)->Arg(1)->Arg(10)->Arg(50)->Arg(200)->Unit(benchmark::kMicrosecond);

// Against linear: the 1x frame times the number of copies. The frame's fixed part (the player,
// the camera, the UI) keeps the ratio below 1; what it must not do is grow with the copies.
[[maybe_unused]] const int kFigures = bench::AddFigures([](const bench::Results& results) {
    std::vector<bench::Figure> figures;
    const auto one = results.find("BM_LevelFamilyFrame/1");
    if (one == results.end()) return figures;
    for (const int copies : {10, 50, 200}) {
        const auto run = results.find("BM_LevelFamilyFrame/" + std::to_string(copies));
        if (run == results.end()) continue;
        figures.push_back({"running frame, " + std::to_string(copies) + "x Level_1's colliders: us",
                           run->second.seconds * 1e6, std::to_string(copies) + " x the 1x frame: us",
                           copies * one->second.seconds * 1e6, "ratio <= 1.3"});
    }
    return figures;
});

}  // namespace

#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "BenchFigures.h"
#include "core/level/LevelBrain.h"
#include "engine/Engine.h"
#include "engine/physics/ContactSystem.h"

// A family of levels made from Level_1 with its gates, obstacles and barriers copied one
// track length after another, so that a level of 200 copies is 200 times as long and holds 200
// times as many colliders at the same density. A running frame should cost in proportion.
namespace {

constexpr float kFrame = 1.0f / 30.0f;
constexpr int kRunFrames = 150;
constexpr float kTrackLength = 100.0f;
constexpr int kIdStride = 1000;

nlohmann::json ReadJson(const std::filesystem::path& path) {
    std::ifstream in(path);
    return nlohmann::json::parse(in);
}

void Shift(nlohmann::json& object, float dz) {
    if (!object.contains("position")) object["position"] = {0, 0, 0};
    object["position"][2] = object["position"][2].get<float>() + dz;
}

// Level_1's template with `copies` sections of track; the finish, the boss and the arena move
// to the end of the last one.
nlohmann::json MakeLevel(int copies) {
    nlohmann::json level = ReadJson(std::filesystem::path(DR_ASSETS_DIR) / "Levels/Templates/Level_1.json");
    const float extra = kTrackLength * static_cast<float>(copies - 1);
    for (auto& child : level["root"]["children"]) {
        const std::string name = child["name"];
        if (name == "Gates" || name == "Obstacles" || name == "Barriers") {
            const nlohmann::json originals = child["children"];
            for (int copy = 1; copy < copies; ++copy)
                for (nlohmann::json item : originals) {
                    item["id"] = item["id"].get<int>() + kIdStride * copy;
                    Shift(item, kTrackLength * static_cast<float>(copy));
                    child["children"].push_back(std::move(item));
                }
        } else if (name == "Track") {
            Shift(child, extra / 2.0f);
            auto& ground = child["children"][0];
            ground["scale"][2] = ground["scale"][2].get<float>() + extra;
        } else if (name == "FinishGate" || name == "Boss" || name == "Arena" || name == "BossCamera") {
            Shift(child, extra);
        }
    }
    return level;
}

// A resource root that overlays Level_1's template with the generated one.
std::filesystem::path WriteOverlay(int copies) {
    const auto root = std::filesystem::temp_directory_path() / ("dr-level-family-" + std::to_string(copies));
    std::filesystem::create_directories(root / "Levels/Templates");
    std::ofstream(root / "Levels/Templates/Level_1.json") << MakeLevel(copies).dump();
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

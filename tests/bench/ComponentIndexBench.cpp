#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "BenchFigures.h"
#include "engine/Engine.h"
#include "engine/render/MeshDrawer.h"

// Switching one component off and on again among many of its type (an obstacle's drawer as it
// passes, a panel's images as it shows and hides): what the component index pays for the
// change should not depend on how many others it lists. The baseline switches the same
// components with their objects switched off, so the index never lists them: the same
// components and objects are touched in the same order, and only the index's work differs.
namespace {

void BM_IndexSwitch(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const bool listed = state.range(1) != 0;
    engine::EngineConfig config;
    config.homeDirectory = std::filesystem::temp_directory_path() / "dr-index-bench";
    config.echoLog = false;
    engine::Engine engine(config);
    std::vector<engine::MeshDrawer*> drawers;
    drawers.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        auto& object = engine.scene().CreateObject("Body" + std::to_string(i));
        object.SetActive(listed);
        drawers.push_back(&object.CreateComponent<engine::MeshDrawer>());
    }
    // Spread over the list, so that the front, the middle and the end all leave it.
    std::size_t next = 0;
    for (auto _ : state) {
        engine::MeshDrawer* drawer = drawers[next];
        next = (next + 7919) % drawers.size();
        drawer->SetEnabled(false);
        drawer->SetEnabled(true);
    }
    state.counters["components"] = count;
    state.counters["listed"] = static_cast<double>(engine.scene().Active<engine::MeshDrawer>().size());
}
BENCHMARK(BM_IndexSwitch)->ArgsProduct({{1000, 100000}, {1, 0}})->Unit(benchmark::kNanosecond);

[[maybe_unused]] const int kFigures = bench::AddFigures([](const bench::Results& results) {
    std::vector<bench::Figure> figures;
    for (const char* count : {"1000", "100000"}) {
        const auto listed = results.find(std::string("BM_IndexSwitch/") + count + "/1");
        const auto unlisted = results.find(std::string("BM_IndexSwitch/") + count + "/0");
        if (listed == results.end() || unlisted == results.end()) continue;
        const std::string among = std::string(count) == "1000" ? "1k" : "100k";
        figures.push_back({"a listed component off and on among " + among + ": ns", listed->second.seconds * 1e9,
                           "the same, never listed: ns", unlisted->second.seconds * 1e9,
                           "the same ratio among 1k and 100k"});
    }
    return figures;
});

}  // namespace

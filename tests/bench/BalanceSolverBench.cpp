/*
 * Times a full solve of a level, from starting a session through the track survey to the solver,
 * and reports how many states the solver went through. The shipped levels are read straight from
 * the assets folder, while the long level is first written as JSON into a temporary overlay folder
 * that is added as a second root. Both benchmarks go through the same solve function, so their
 * times cover the same steps.
 */
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "designer/BalanceSolver.h"
#include "designer/LevelSession.h"
#include "designer/TrackSurvey.h"

// The balance solver's cost: the survey of a level (the game runs its track once) and the
// dynamic programme over its rows, for the shipped level set and for one long level made for
// the purpose, of 1,000 gate rows.
namespace {

std::filesystem::path Home() {
    const auto home = std::filesystem::temp_directory_path() / "dr-balance-bench";
    std::filesystem::create_directories(home);
    return home;
}

LevelSession::Config Config(int index, const std::filesystem::path& overlay = {}) {
    LevelSession::Config config;
    config.roots = {DR_ASSETS_DIR};
    // The overlay comes after the assets, and the long level relies on its Level Settings.json
    // standing in for the shipped one, so that index 0 means Level_Long. Templates such as
    // Track/NumberGate still come from the assets.
    if (!overlay.empty()) config.roots.push_back(overlay);
    config.home = Home();
    config.levelIndex = index;
    return config;
}

// A new session is made on each call, so its start-up is part of the measured time.
std::size_t SolveLevel(const LevelSession::Config& config) {
    LevelSession session(config);
    session.Start();
    const TrackModel model = TrackSurvey::Run(session);
    return BalanceSolver(model).Solve().states;
}

void BM_BalanceShippedLevels(benchmark::State& state) {
    const int count = LevelSession::LevelCount(Config(0));
    std::size_t states = 0;
    for (auto _ : state)
        for (int i = 0; i < count; ++i) states += SolveLevel(Config(i));
    state.counters["levels"] = count;
    // states adds up over all iterations, so it is averaged: 3 iterations of 500 states each would
    // give 1500 / 3 = 500 per set.
    state.counters["statesPerSet"] =
        benchmark::Counter(static_cast<double>(states), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_BalanceShippedLevels)->Unit(benchmark::kMillisecond);

// A gate pair every 12 units, 1,000 of them, with a block between every fourth pair; every
// fourth row divides on both sides, so the numbers the routes make stay within a few hundred
// (a level whose routes make ever more distinct numbers is refused, not approximated).
std::filesystem::path LongLevel(int rows) {
    // The row count is in the folder name, so the levels of 100 and 1,000 rows do not overwrite
    // each other.
    const auto root = std::filesystem::temp_directory_path() / ("dr-balance-bench-level-" + std::to_string(rows));
    std::filesystem::create_directories(root / "Levels" / "Templates");
    const char* pairs[][2] = {{"+20", "+10"}, {"+5", "-5"}, {"x2", "+30"}, {"/3", "/4"}};
    // The last row stands at 12 * rows, so the finish gate is 24 units past it: for 1,000 rows,
    // 12,000 and 12,024.
    const float length = 12.0f * static_cast<float>(rows) + 24.0f;
    nlohmann::json gates = nlohmann::json::array(), obstacles = nlohmann::json::array();
    // Generated ids start at 101, clear of the fixed ids 1 to 13 that the player, finish gate and
    // boss use to refer to each other.
    int id = 100;
    for (int row = 0; row < rows; ++row) {
        const float z = 12.0f + 12.0f * static_cast<float>(row);
        for (int side = 0; side < 2; ++side) {
            const std::string text = pairs[row % 4][side];
            const char* templ = text[0] == 'x' ? "Track/MultiplicationGate"
                                : text[0] == '/' ? "Track/DivisionGate"
                                                 : "Track/NumberGate";
            // The operator is cut off before stoi, which would throw on "x2" or "/3". Only a minus
            // sign is put back, so "-5" gives -5 and "/4" gives 4.
            const int value = (text[0] == '-' ? -1 : 1) * std::stoi(text.substr(1));
            gates.push_back({{"id", ++id}, {"template", templ}, {"name", "Gate " + text},
                             {"position", {side == 0 ? -1.6 : 1.6, 0, z}},
                             {"overrides", {{{"path", ""}, {"component", "NumberScript"}, {"fields", {{"myNumber", value}}}}}}});
        }
        // Blocks follow rows 3, 7, 11 and so on, 6 units on, halfway to the next row. They change
        // sides each time: row 3 gives x = -1.6 and row 7 gives 1.6.
        if (row % 4 == 3)
            obstacles.push_back({{"id", ++id}, {"template", "Track/Obstacle"}, {"name", "Block"},
                                 {"position", {row % 8 == 3 ? -1.6 : 1.6, 0, z + 6}}});
    }
    nlohmann::json level = {{"root", {{"id", 1}, {"name", "Level_Long"}, {"children", {
        {{"id", 10}, {"template", "Player/Player"}, {"name", "Player"}, {"position", {0, 0, 0}},
         {"overrides", {{{"path", ""}, {"component", "CharacterScript"}, {"fields", {
             {"enemiesScript", 12}, {"finishPoint", {{"id", 11}, {"path", "FinishPoint"}}},
             {"finishGate", {{"id", 11}, {"path", "KickGate"}}}, {"camera3", 13}}}}}}},
        {{"id", 11}, {"template", "Track/FinishGate"}, {"name", "FinishGate"}, {"position", {0, 0, length}}},
        {{"id", 12}, {"template", "Enemy/Boss"}, {"name", "Boss"}, {"position", {0, 0, length + 10}},
         {"rotation", {0, 180, 0}},
         {"overrides", {{{"path", ""}, {"component", "EnemiesScript"}, {"fields", {{"characterScript", 10}}}}}}},
        {{"id", 13}, {"name", "BossCamera"}, {"active", false}},
        {{"id", 5}, {"name", "Gates"}, {"children", gates}},
        {{"id", 6}, {"name", "Obstacles"}, {"children", obstacles}}}}}}};
    std::ofstream(root / "Levels" / "Templates" / "Level_Long.json") << level.dump();
    std::ofstream(root / "Levels" / "Level_Long.json")
        << R"({"type": "LevelData", "fields": {"levelNameType": "Id", "prefab": "Levels/Templates/Level_Long"}})";
    std::ofstream(root / "Level Settings.json") << R"({"type": "LevelSettings", "fields": {"Levels": ["Levels/Level_Long"]}})";
    return root;
}

void BM_BalanceLongLevel(benchmark::State& state) {
    const auto overlay = LongLevel(static_cast<int>(state.range(0)));
    std::size_t states = 0;
    // The level is written before the loop and so is not timed. states is overwritten, not summed,
    // and needs no averaging.
    for (auto _ : state) states = SolveLevel(Config(0, overlay));
    state.counters["gateRows"] = static_cast<double>(state.range(0));
    state.counters["states"] = static_cast<double>(states);
}
BENCHMARK(BM_BalanceLongLevel)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

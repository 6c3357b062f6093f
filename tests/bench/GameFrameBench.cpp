#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>

#include "core/level/LevelBrain.h"
#include "engine/Engine.h"

// Counts every allocation of the benchmark program, so a frame of the running game can show
// that it allocates nothing once it is warm.
namespace {
std::atomic<long long> allocations{0};
}  // namespace

// For the other benchmarks of this program (AllocationCount.h).
long long AllocationCount() {
    return allocations.load(std::memory_order_relaxed);
}

// The replacements pair malloc with free themselves; GCC cannot see that through the
// replaced operators and warns of a mismatch.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* memory = std::malloc(size ? size : 1)) return memory;
    throw std::bad_alloc();
}
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }

namespace {

constexpr float kFrame = 1.0f / 30.0f;
// Frames of play before the level is built afresh, so every measured frame is of a player
// running its track, not of a fight or a menu.
constexpr int kRunFrames = 150;

void StartLevel(engine::Engine& engine, bool rebuild) {
    auto& levels = Ostrale::Core::Level::LevelBrain::Require();
    if (rebuild) levels.LoadSameLevel(true, true);
    else levels.StartLevel();
    // The first frames of a run warm the pools of tweens, contacts and particles.
    for (int i = 0; i < 10; ++i) engine.Step(kFrame);
}

// One frame of the shipped game while the player runs level 1: every behaviour, gate,
// obstacle animation, tween, contact check and UI layout of the real scene, headless.
void BM_GameFrameWhileRunning(benchmark::State& state) {
    engine::EngineConfig config;
    config.resourceRoots = {DR_ASSETS_DIR};
    config.homeDirectory = std::filesystem::temp_directory_path() / "dr-game-bench";
    std::filesystem::remove_all(config.homeDirectory);
    config.echoLog = false;
    engine::Engine engine(config);
    engine.LoadScene("SampleScene");
    for (int i = 0; i < 5; ++i) engine.Step(kFrame);
    StartLevel(engine, false);

    long long measuredAllocations = 0;
    long long allocatingFrames = 0;
    int frames = 0;
    for (auto _ : state) {
        const long long before = allocations.load(std::memory_order_relaxed);
        engine.Step(kFrame);
        const long long made = allocations.load(std::memory_order_relaxed) - before;
        measuredAllocations += made;
        if (made > 0) ++allocatingFrames;
        if (++frames % kRunFrames == 0) {
            state.PauseTiming();
            StartLevel(engine, true);
            state.ResumeTiming();
        }
    }
    state.counters["allocationsPerFrame"] =
        benchmark::Counter(static_cast<double>(measuredAllocations), benchmark::Counter::kAvgIterations);
    // Only frames where something happens (a gate's effects, a hit) allocate, for the
    // callbacks of the tweens they start; a frame of plain running allocates nothing.
    state.counters["allocatingFrames"] =
        benchmark::Counter(static_cast<double>(allocatingFrames), benchmark::Counter::kAvgIterations);
    state.counters["realTimeFactor"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kFrame, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_GameFrameWhileRunning)->Unit(benchmark::kMicrosecond);

}  // namespace

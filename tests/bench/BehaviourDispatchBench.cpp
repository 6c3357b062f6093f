#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "BenchFigures.h"
#include "engine/Behaviour.h"
#include "engine/Engine.h"

namespace {

// The same small piece of work behind both kinds of call, so that only the dispatch differs.
class DispatchBenchBehaviour : public engine::Behaviour {
public:
    // Out of line, as the engine calls it: the baseline loop must not fold the work into itself.
    [[gnu::noinline]] void OnFrame() override { ++ticks; }
    int ticks = 0;
};

// One engine frame with this many active behaviours that override the frame tick (and leave
// the physics and late ticks empty), against a hand-written loop that makes the same virtual
// call on the same behaviours: the objects and their places in memory are the same, so the
// difference is what the engine's dispatch costs (its checks, the error boundary, the other
// ticks and the systems). The two alternate inside each iteration, so a busy machine slows both
// alike; "ratio" is the engine frame's time over the loop's.
void BehaviourDispatch(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const auto home = std::filesystem::temp_directory_path() / "dr-dispatch-bench";
    engine::EngineConfig config;
    config.homeDirectory = home;
    config.echoLog = false;
    engine::Engine engine(config);
    std::vector<engine::Behaviour*> loop;
    loop.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        loop.push_back(
            &engine.scene().CreateObject("Ticked" + std::to_string(i)).CreateComponent<DispatchBenchBehaviour>());
    for (int i = 0; i < 10; ++i) engine.Step(1.0f / 60.0f);  // first frames done

    using Clock = std::chrono::steady_clock;
    double engineSeconds = 0.0;
    double loopSeconds = 0.0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        engine.Step(1.0f / 60.0f);
        const auto t1 = Clock::now();
        for (engine::Behaviour* behaviour : loop) behaviour->OnFrame();
        benchmark::ClobberMemory();
        const auto t2 = Clock::now();
        engineSeconds += std::chrono::duration<double>(t1 - t0).count();
        loopSeconds += std::chrono::duration<double>(t2 - t1).count();
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    }
    const double frames = static_cast<double>(state.iterations());
    state.counters["behaviours"] = static_cast<double>(count);
    state.counters["engineFrame_us"] = engineSeconds / frames * 1e6;
    state.counters["virtualLoop_us"] = loopSeconds / frames * 1e6;
    state.counters["ratio"] = loopSeconds > 0.0 ? engineSeconds / loopSeconds : 0.0;
}
BENCHMARK(BehaviourDispatch)->Arg(1000)->Arg(10000)->Arg(100000)->UseManualTime()->Unit(benchmark::kMicrosecond);

[[maybe_unused]] const int kFigures = bench::AddFigures([](const bench::Results& results) {
    std::vector<bench::Figure> figures;
    for (const char* count : {"1000", "10000", "100000"}) {
        const auto run = results.find(std::string("BehaviourDispatch/") + count + "/manual_time");
        if (run == results.end()) continue;
        const auto& c = run->second.counters;
        figures.push_back({std::string("engine frame, ") + count + " ticking behaviours: us", c.at("engineFrame_us"),
                           "a loop of the same virtual calls: us", c.at("virtualLoop_us"), "ratio <= 1.5"});
    }
    return figures;
});

}  // namespace

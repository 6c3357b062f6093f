#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/Engine.h"
#include "engine/tween/TweenSystem.h"

namespace {

constexpr int kTweens = 10000;
constexpr float kFrame = 1.0f / 30.0f;

std::unique_ptr<engine::Engine> MakeEngine() {
    engine::EngineConfig config;
    config.echoLog = false;
    config.homeDirectory = std::filesystem::temp_directory_path() / "dr-tween-bench";
    return std::make_unique<engine::Engine>(config);
}

// One frame of an engine whose only work is 10,000 endless position tweens, one per object.
void BM_PositionTweens(benchmark::State& state) {
    auto engine = MakeEngine();
    auto& tweens = engine::Tweens(*engine);
    for (int i = 0; i < kTweens; ++i) {
        auto& object = engine->scene().CreateObject("Box");
        tweens.MoveTo(object, {1.0f, static_cast<float>(i), 0.0f}, 2.0f)
            .WithEase(engine::Ease::InOutSine)
            .RepeatForever();
    }
    engine->Step(kFrame);
    for (auto _ : state) engine->Step(kFrame);
    state.SetItemsProcessed(state.iterations() * kTweens);
}
BENCHMARK(BM_PositionTweens)->Unit(benchmark::kMicrosecond);

// The same number of tweens laid out as looping obstacle sequences (a wait, a turn, a wait,
// a turn), four tweens and waits to a sequence, each of its rotation tweens on its own object.
void BM_LoopingSequences(benchmark::State& state) {
    auto engine = MakeEngine();
    auto& tweens = engine::Tweens(*engine);
    for (int i = 0; i < kTweens / 2; ++i) {
        auto& object = engine->scene().CreateObject("Hammer");
        object.SetLocalEulerAngles({-90.0f, 0.0f, 0.0f});
        tweens.NewSequence(object)
            .ThenWait(0.1f * static_cast<float>(i % 10))
            .Then(tweens.TurnLocalTo(object, {0, 0, 0}, 0.5f).WithEase(engine::Ease::InExpo))
            .ThenWait(0.2f)
            .Then(tweens.TurnLocalTo(object, {-90, 0, 0}, 0.5f).WithEase(engine::Ease::Linear))
            .RepeatForever();
    }
    engine->Step(kFrame);
    for (auto _ : state) engine->Step(kFrame);
    state.SetItemsProcessed(state.iterations() * kTweens);
}
BENCHMARK(BM_LoopingSequences)->Unit(benchmark::kMicrosecond);

// 10,000 float fields tweened with an update callback each, as the coin pull does.
void BM_ValueTweensWithCallbacks(benchmark::State& state) {
    auto engine = MakeEngine();
    auto& tweens = engine::Tweens(*engine);
    auto& owner = engine->scene().CreateObject("Owner");
    std::vector<float> values(kTweens, 0.0f);
    float sum = 0.0f;
    for (int i = 0; i < kTweens; ++i)
        tweens.ValueTo(owner, values[i], 1.0f, 1.0f)
            .WithEase(engine::Ease::InQuint)
            .RepeatForever()
            .OnProgress([&sum, &values, i] { sum += values[i]; });
    engine->Step(kFrame);
    for (auto _ : state) engine->Step(kFrame);
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations() * kTweens);
}
BENCHMARK(BM_ValueTweensWithCallbacks)->Unit(benchmark::kMicrosecond);

}  // namespace

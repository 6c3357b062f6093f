#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/Behaviour.h"
#include "engine/Engine.h"
#include "engine/TypeRegistry.h"
#include "engine/animation/AnimationController.h"

namespace {

// Receives the clip's animation event, so that the event path is part of the measured frame.
class AnimationBenchListener : public engine::Behaviour {
public:
    int ticks = 0;
    void Tick() { ++ticks; }
};

const char* const kClip = R"({"type": "AnimationClip", "fields": {"length": 1, "loop": true,
  "curves": [
    {"property": "Position", "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 0.5, "value": [0, 1, 0]}, {"time": 1, "value": [0, 0, 0]}]},
    {"property": "Rotation", "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [0, 360, 0]}]},
    {"path": "Body", "property": "Scale", "keys": [{"time": 0, "value": [1, 1, 1]}, {"time": 0.5, "value": [1.2, 0.8, 1.2]}, {"time": 1, "value": [1, 1, 1]}]}
  ],
  "events": [{"time": 0.5, "operation": "Tick"}]}})";

// Two states with a transition each way, so every update also tests conditions.
const char* const kMachine = R"({"type": "AnimationStateMachine", "fields": {
  "parameters": [{"name": "fast", "kind": "Bool"}],
  "states": [{"name": "Walk", "clip": "Bench/Clip"}, {"name": "Run", "clip": "Bench/Clip", "speed": 1.5}],
  "transitions": [
    {"from": "Walk", "to": "Run", "conditions": [{"parameter": "fast"}]},
    {"from": "Run", "to": "Walk", "hasExitTime": true, "exitTime": 0.5, "conditions": [{"parameter": "fast", "mode": "IsFalse"}]}
  ]}})";

std::filesystem::path WriteResources() {
    const auto root = std::filesystem::temp_directory_path() / "dr-animation-bench";
    std::filesystem::create_directories(root / "Bench");
    std::ofstream(root / "Bench" / "Clip.json") << kClip;
    std::ofstream(root / "Bench" / "Machine.json") << kMachine;
    return root;
}

// The cost of one engine frame with this many animated objects, each moving itself and a child
// and firing one animation event per loop.
void AnimatedObjectsFrame(benchmark::State& state) {
    const auto root = WriteResources();
    engine::EngineConfig config;
    config.resourceRoots = {root};
    config.homeDirectory = root / "home";
    config.echoLog = false;
    engine::Engine engine(config);
    auto machine = engine.resources().Load<engine::AnimationStateMachine>("Bench/Machine");
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        engine::SceneObject& object = engine.scene().CreateObject("Animated" + std::to_string(i));
        engine.scene().CreateObject("Body", &object);
        object.CreateComponent<AnimationBenchListener>();
        auto& controller = object.CreateComponent<engine::AnimationController>();
        controller.SetStateMachine(machine);
        // Half of them run, and the clocks are spread so events fall on different frames.
        controller.SetBool("fast", i % 2 == 0);
    }
    for (int i = 0; i < 120; ++i) engine.Step(1.0f / 60.0f);  // past start-up, into the steady state

    for (auto _ : state) engine.Step(1.0f / 60.0f);
    state.counters["objects"] = static_cast<double>(count);
    state.counters["perObject"] =
        benchmark::Counter(static_cast<double>(count),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(AnimatedObjectsFrame)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

ENGINE_REFLECT(AnimationBenchListener, "AnimationBenchListener") {
    type.Operation("Tick", &AnimationBenchListener::Tick);
}

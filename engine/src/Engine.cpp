#include "engine/Engine.h"

#include <algorithm>
#include <cassert>
#include <atomic>
#include <cmath>

#include "ObjectDescription.h"
#include "engine/DataError.h"
#include "engine/SceneLoading.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/audio/AudioSystem.h"
#include "engine/camera/CameraSystem.h"
#include "engine/input/Input.h"
#include "engine/particles/ParticleSimulation.h"
#include "engine/physics/ContactSystem.h"
#include "engine/render/SceneLook.h"
#include "engine/render/ShaderLibrary.h"
#include "engine/services/AnalyticsService.h"
#include "engine/services/Haptics.h"
#include "engine/services/NavigationSystem.h"
#include "engine/services/SocialService.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/ButtonPointer.h"
#include "engine/ui/UILayout.h"
#include "ObjectBuilder.h"

namespace engine {

thread_local std::vector<Engine*> Engine::made_;
thread_local Engine* Engine::entered_ = nullptr;

std::size_t detail::NextEngineSlot() {
    static std::atomic<std::size_t> next{0};
    return next++;
}

Engine::Engine(EngineConfig config)
    : random_(config.seed),
      homeDirectory_(config.homeDirectory.empty() ? PreferencesStore::DefaultDirectory() : config.homeDirectory),
      resources_(*this),
      routines_(*this),
      delayedCalls_(*this) {
    made_.push_back(this);
    Scope scope(*this);
    log_.SetEcho(config.echoLog);
    for (const auto& root : config.resourceRoots) resources_.roots().AddRoot(root);
    preferences_ = std::make_unique<PreferencesStore>(homeDirectory_ / "prefs.json", &log_);
    scene_ = std::make_unique<Scene>(*this, "");

    // Services: no place in the frame, one of each for this engine's life.
    AddService<ShaderLibrary>();     // the shaders materials name, the game's programs among them
    AddService<SceneLook>();         // skybox and ambient light of the loaded scene
    AddService<NavigationSystem>();  // the levels' navigation meshes
    AddService<AnalyticsService>();
    AddService<SocialService>();
    AddService<Haptics>();  // made here, not at the first hit of a fight

    // The frame table. Each system runs in the phases it has (docs/engine.md), and within a
    // phase in the order of this list.
    AddSystem<SceneLoading>();        // frame start: one step of an asynchronous scene load
    AddSystem<Input>();               // frame start: queued pointer events become this frame's edges
    AddSystem<ContactSystem>();       // after each physics tick: trigger contacts
    AddSystem<ParticleSimulation>();  // after the frame ticks: particles on scaled time
    AddSystem<CameraSystem>();        // after the late ticks: the live virtual camera drives the camera
    AddSystem<UILayout>();            // frame start and after the late ticks: UI rectangles
    AddSystem<ButtonPointer>();       // frame start, after input and layout settled: button clicks
    AddSystem<TweenSystem>();         // after the frame ticks, before animation: an animated property wins
    AddSystem<AnimationSystem>();     // after the frame ticks: controllers, clips, animation events
    AddSystem<AudioSystem>();         // after the late ticks, after cameras: sound follows the final placement
}

Engine::~Engine() {
    Scope scope(*this);
    NotifySceneUnloading();
    scene_->Unload();
    scene_.reset();
    retiredScenes_.clear();
    componentWatchers_.Clear();
    systems_.clear();
    // Game services go first, newest first: they may hold on to what the engine's own made.
    while (!services_.empty()) services_.pop_back();
    std::erase(made_, this);
}

void Engine::NotifySceneUnloading() {
    ForEachSystem([](EngineSystem& s) { s.OnSceneUnloading(); });
    for (std::size_t i = 0; i < services_.size(); ++i) services_[i]->OnSceneUnloading();
}

Engine& Engine::Current() {
    Engine* current = TryCurrent();
    assert(current && "no engine is running");
    return *current;
}

template <class F>
void Engine::ForEachSystem(F&& f) {
    for (const auto& system : systems_) f(*system);
}

void Engine::LoadScene(const std::string& name) {
    Scope scope(*this);
    auto file = resources_.LoadSceneFile(name);
    if (!file)
        throw DataError("Scenes/" + name, "", "", "no scene of that name in any resource root" +
                                                      resources_.roots().NearMiss("Scenes/" + name));
    auto next = std::make_unique<Scene>(*this, name);
    next->BeginBatch();
    BuildSceneContent(*next, *file);
    ReplaceScene(std::move(next));
}

void Engine::BuildSceneContent(Scene& scene, const FileDescription& file) {
    ObjectBuilder builder(*this, scene, file.display);
    builder.BuildScene(file);
}

void Engine::ReplaceScene(std::unique_ptr<Scene> next) {
    Scope scope(*this);
    NotifySceneUnloading();
    scene_->Unload();
    // The old scene's memory lives until the end of the frame: something may be iterating it.
    retiredScenes_.push_back(std::move(scene_));
    scene_ = std::move(next);
    if (onSceneLoaded) onSceneLoaded(scene_->name());
    scene_->EndBatch();
    if (!stepping_) retiredScenes_.clear();
}

void Engine::Step(float unscaledDelta) {
    if (!std::isfinite(unscaledDelta) || unscaledDelta < 0.0f) unscaledDelta = 0.0f;
    Scope scope(*this);
    stepping_ = true;
    clock_.frameCount_ += 1;
    clock_.unscaledDelta_ = unscaledDelta;
    clock_.unscaledTime_ += unscaledDelta;
    clock_.scaledDelta_ = std::min(unscaledDelta, clock_.maximumDeltaTime) * clock_.timeScale_;
    clock_.time_ += clock_.scaledDelta_;

    ForEachSystem([](EngineSystem& s) { s.BeginFrame(); });
    scene_->RunPendingFirstFrames();
    RunPhysicsTicks();
    scene_->RunPendingFirstFrames();
    scene_->RunFrameTicks();
    delayedCalls_.RunDue();
    routines_.ResumeDue();
    ForEachSystem([](EngineSystem& s) { s.AfterFrameTick(); });
    scene_->RunLateTicks();
    ForEachSystem([](EngineSystem& s) { s.AfterLateTick(); });

    scene_->ProcessDeferredDestroys();
    scene_->Reclaim();
    retiredScenes_.clear();
    stepping_ = false;
}

void Engine::RunPhysicsTicks() {
    const double step = clock_.fixedDeltaTime;
    if (step <= 0.0) return;
    clock_.accumulator_ += clock_.scaledDelta_;
    // A little slack so that frame times that add up to the step in decimal still tick.
    while (clock_.accumulator_ + 1e-7 >= step) {
        clock_.accumulator_ -= step;
        clock_.fixedTime_ += step;
        clock_.inPhysicsTick_ = true;
        scene_->RunPhysicsTicks();
        ForEachSystem([](EngineSystem& s) { s.AfterPhysicsTick(); });
        clock_.inPhysicsTick_ = false;
    }
    if (clock_.accumulator_ < 0.0) clock_.accumulator_ = 0.0;
}

void Engine::SetFocus(bool hasFocus) {
    Scope scope(*this);
    if (onFocusChanged) onFocusChanged(hasFocus);
    scene_->ForEachCreatedBehaviour([&](Behaviour& b) { Guard(*this, "focus", [&] { b.OnFocus(hasFocus); }); });
}

void Engine::Quit() {
    if (quitRequested_) return;
    quitRequested_ = true;
    Scope scope(*this);
    scene_->ForEachCreatedBehaviour([&](Behaviour& b) { Guard(*this, "quit", [&] { b.OnQuit(); }); });
}

void Engine::ReportError(const std::string& where, const std::string& message) {
    try {
        log_.Error(message);
        if (onError) onError(where, message);
    } catch (...) {
        // Reporting must never take the game down with it.
    }
}

void Clock::SetTimeScale(float scale) {
    if (std::isnan(scale) || scale < 0.0f) scale = 0.0f;
    timeScale_ = scale;
    if (onTimeScaleChanged) onTimeScaleChanged(scale);
}

}  // namespace engine

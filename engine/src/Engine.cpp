#include "engine/Engine.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/DataError.h"
#include "ObjectBuilder.h"

namespace engine {

Engine* Engine::current_ = nullptr;

Engine::Engine(EngineConfig config)
    : previous_(current_),
      random_(config.seed),
      homeDirectory_(config.homeDirectory.empty() ? PreferencesStore::DefaultDirectory() : config.homeDirectory),
      resources_(*this),
      routines_(*this),
      delayedCalls_(*this) {
    current_ = this;
    log_.SetEcho(config.echoLog);
    for (const auto& root : config.resourceRoots) resources_.roots().AddRoot(root);
    preferences_ = std::make_unique<PreferencesStore>(homeDirectory_ / "prefs.json", &log_);
    scene_ = std::make_unique<Scene>(*this, "");
}

Engine::~Engine() {
    ForEachSystem([](EngineSystem& s) { s.OnSceneUnloading(); });
    scene_->Unload();
    scene_.reset();
    retiredScenes_.clear();
    systems_.clear();
    current_ = previous_;
}

Engine& Engine::Current() {
    assert(current_ && "no engine is running");
    return *current_;
}

void Engine::AddSystem(std::unique_ptr<EngineSystem> system) {
    const int order = system->order();
    auto at = std::upper_bound(systems_.begin(), systems_.end(), order,
                               [](int o, const std::unique_ptr<EngineSystem>& s) { return o < s->order(); });
    systems_.insert(at, std::move(system));
}

template <class F>
void Engine::ForEachSystem(F&& f) {
    // Index loop: a system may create another system while it runs.
    for (std::size_t i = 0; i < systems_.size(); ++i) f(*systems_[i]);
}

void Engine::LoadScene(const std::string& name) {
    auto file = resources_.LoadSceneFile(name);
    if (!file) throw DataError("Scenes/" + name, "", "", "no scene of that name in any resource root");
    auto next = std::make_unique<Scene>(*this, name);
    next->BeginBatch();
    BuildSceneContent(*next, *file, resources_.DisplayName("Scenes/" + name));
    ReplaceScene(std::move(next));
}

void Engine::BuildSceneContent(Scene& scene, const nlohmann::json& file, const std::string& displayName) {
    ObjectBuilder builder(*this, scene, displayName);
    builder.BuildSceneFile(file);
}

void Engine::ReplaceScene(std::unique_ptr<Scene> next) {
    ForEachSystem([](EngineSystem& s) { s.OnSceneUnloading(); });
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
    scene_->ForEachLiveBehaviour(&Behaviour::OnFrame, "frame tick");
    delayedCalls_.RunDue();
    routines_.ResumeDue();
    ForEachSystem([](EngineSystem& s) { s.AfterFrameTick(); });
    scene_->ForEachLiveBehaviour(&Behaviour::OnLateTick, "late tick");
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
        scene_->ForEachLiveBehaviour(&Behaviour::OnPhysicsTick, "physics tick");
        ForEachSystem([](EngineSystem& s) { s.AfterPhysicsTick(); });
        clock_.inPhysicsTick_ = false;
    }
    if (clock_.accumulator_ < 0.0) clock_.accumulator_ = 0.0;
}

void Engine::SetFocus(bool hasFocus) {
    scene_->ForEachCreatedBehaviour([&](Behaviour& b) { Guard(*this, "focus", [&] { b.OnFocus(hasFocus); }); });
}

void Engine::Quit() {
    if (quitRequested_) return;
    quitRequested_ = true;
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

#pragma once

#include <cstdint>
#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Clock.h"
#include "engine/DelayedCalls.h"
#include "engine/EngineSystem.h"
#include "engine/Log.h"
#include "engine/PreferencesStore.h"
#include "engine/Random.h"
#include "engine/ResourceStore.h"
#include "engine/RoutineScheduler.h"
#include "engine/Scene.h"

namespace engine {

struct EngineConfig {
    // Resource roots, the shipped assets first; later roots overlay earlier ones.
    std::vector<std::filesystem::path> resourceRoots;
    // Where the preferences file lives; empty means the user's data directory.
    std::filesystem::path homeDirectory;
    std::uint64_t seed = 0;
    bool echoLog = true;
};

// One running game: its clock, loaded scene, resources, preferences, log, random numbers,
// routines, delayed calls and systems. The platform owns the outer loop and calls Step once a
// frame, so the window, a phone and the headless runner drive the same code.
//
// The engine made last is the current one: game code that the design reaches through
// class-level accessors (a service's Instance, the time scale) goes through Current().
class Engine {
public:
    explicit Engine(EngineConfig config = {});
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;
    ~Engine();

    static Engine& Current();
    static Engine* TryCurrent() { return current_; }

    Clock& time() { return clock_; }
    Log& log() { return log_; }
    Random& random() { return random_; }
    ResourceStore& resources() { return resources_; }
    PreferencesStore& preferences() { return *preferences_; }
    RoutineScheduler& routines() { return routines_; }
    DelayedCalls& delayedCalls() { return delayedCalls_; }
    const std::filesystem::path& homeDirectory() const { return homeDirectory_; }

    Scene& scene() { return *scene_; }
    // Replaces the loaded scene with "Scenes/<name>" at once. Raises DataError for a missing
    // or malformed scene file, leaving the old scene in place.
    void LoadScene(const std::string& name);
    // Replaces the loaded scene with one that is already built (asynchronous loading builds
    // the new scene over several frames, then hands it over here).
    void ReplaceScene(std::unique_ptr<Scene> scene);
    // Builds the objects of a scene file into `scene` inside one batch.
    void BuildSceneContent(Scene& scene, const nlohmann::json& file, const std::string& displayName);
    std::function<void(const std::string& name)> onSceneLoaded;

    // Advances one frame of `unscaledDelta` seconds (see docs/engine.md for the order).
    void Step(float unscaledDelta);

    void SetFocus(bool hasFocus);
    // Runs every behaviour's quit callback; the platform then stops calling Step.
    void Quit();
    bool quitRequested() const { return quitRequested_; }

    // Logs an error caught at a callback boundary and tells the trace.
    void ReportError(const std::string& where, const std::string& message);
    std::function<void(const std::string& where, const std::string& message)> onError;

    // Systems, created on first use and kept for the engine's life.
    template <class S>
    S& System() {
        for (auto& s : systems_)
            if (auto* found = dynamic_cast<S*>(s.get())) return *found;
        auto owned = std::make_unique<S>(*this);
        S& system = *owned;
        AddSystem(std::move(owned));
        return system;
    }
    template <class S>
    S* FindSystem() const {
        for (auto& s : systems_)
            if (auto* found = dynamic_cast<S*>(s.get())) return found;
        return nullptr;
    }
    void AddSystem(std::unique_ptr<EngineSystem> system);

private:
    void RunPhysicsTicks();
    template <class F>
    void ForEachSystem(F&& f);

    static Engine* current_;
    Engine* previous_;

    Clock clock_;
    Log log_;
    Random random_;
    std::filesystem::path homeDirectory_;
    std::unique_ptr<PreferencesStore> preferences_;
    ResourceStore resources_;
    RoutineScheduler routines_;
    DelayedCalls delayedCalls_;
    std::vector<std::unique_ptr<EngineSystem>> systems_;
    std::unique_ptr<Scene> scene_;
    std::vector<std::unique_ptr<Scene>> retiredScenes_;
    bool quitRequested_ = false;
    bool stepping_ = false;
};

// Runs `body` inside the error boundary: an exception is reported with `where` and ends only
// this call. Returns false when the call failed.
template <class F>
bool Guard(Engine& engine, const char* where, F&& body) noexcept {
    try {
        body();
        return true;
    } catch (const std::exception& error) {
        engine.ReportError(where, error.what());
    } catch (...) {
        engine.ReportError(where, "unknown error");
    }
    return false;
}

}  // namespace engine

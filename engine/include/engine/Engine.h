#pragma once

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/Clock.h"
#include "engine/ComponentWatchers.h"
#include "engine/DelayedCalls.h"
#include "engine/EngineService.h"
#include "engine/EngineSystem.h"
#include "engine/Log.h"
#include "engine/PreferencesStore.h"
#include "engine/Random.h"
#include "engine/ResourceStore.h"
#include "engine/RoutineScheduler.h"
#include "engine/Scene.h"

namespace engine {

namespace detail {
// A small number per system or service type, handed out on first use and the same for every
// engine in the process; each engine keeps its own objects in a table under these numbers.
std::size_t NextEngineSlot();
template <class T>
std::size_t EngineSlot() {
    static const std::size_t slot = NextEngineSlot();
    return slot;
}
}  // namespace detail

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
// Game code that the design reaches through class-level accessors (a service's Instance, the
// time scale) goes through Current(): the engine whose Step, scene load, focus or quit is
// running on this thread, else the one made last on this thread that still lives. So two
// engines can run side by side, in turn on one thread or each on its own.
class Engine {
public:
    explicit Engine(EngineConfig config = {});
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;
    ~Engine();

    static Engine& Current();
    static Engine* TryCurrent() {
        if (entered_) return entered_;
        return made_.empty() ? nullptr : made_.back();
    }
    // Makes `engine` the current one while it lives, then puts back the one before. The
    // engine's own entry points (Step, LoadScene, SetFocus, Quit) do this themselves; code
    // that calls into one game of several from outside does it around the call.
    class Scope {
    public:
        explicit Scope(Engine& engine) : previous_(entered_) { entered_ = &engine; }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
        ~Scope() { entered_ = previous_; }

    private:
        Engine* previous_;
    };

    Clock& time() { return clock_; }
    Log& log() { return log_; }
    Random& random() { return random_; }
    ResourceStore& resources() { return resources_; }
    PreferencesStore& preferences() { return *preferences_; }
    RoutineScheduler& routines() { return routines_; }
    DelayedCalls& delayedCalls() { return delayedCalls_; }
    const std::filesystem::path& homeDirectory() const { return homeDirectory_; }

    Scene& scene() { return *scene_; }
    // Systems that keep something per component follow the scenes' component index here.
    ComponentWatchers& componentWatchers() { return componentWatchers_; }
    // Replaces the loaded scene with "Scenes/<name>" at once. Raises DataError for a missing
    // or malformed scene file, leaving the old scene in place.
    void LoadScene(const std::string& name);
    // Replaces the loaded scene with one that is already built (asynchronous loading builds
    // the new scene over several frames, then hands it over here).
    void ReplaceScene(std::unique_ptr<Scene> scene);
    // Builds the objects of a scene file into `scene` inside one batch.
    void BuildSceneContent(Scene& scene, const FileDescription& file);
    std::function<void(const std::string& name)> onSceneLoaded;

    // Advances one frame of `unscaledDelta` seconds (see docs/engine.md for the order).
    void Step(float unscaledDelta);

    void SetFocus(bool hasFocus);
    // Told of every focus change before the behaviours are (a recorder of the player's input).
    std::function<void(bool hasFocus)> onFocusChanged;
    // Runs every behaviour's quit callback; the platform then stops calling Step.
    void Quit();
    bool quitRequested() const { return quitRequested_; }

    // Logs an error caught at a callback boundary and tells the trace.
    void ReportError(const std::string& where, const std::string& message);
    std::function<void(const std::string& where, const std::string& message)> onError;

    // The frame systems, made once in the frame table of the constructor, and the services
    // beside them, each reached by type in constant time. System<S>() also reaches a service,
    // so callers need not care which of the two S is.
    template <class S>
    S& System() {
        if constexpr (std::is_base_of_v<EngineSystem, S>) {
            S* found = FindSystem<S>();
            assert(found && "not a system of the frame table");
            return *found;
        } else {
            return Service<S>();
        }
    }
    template <class S>
    S* FindSystem() const {
        if constexpr (std::is_base_of_v<EngineSystem, S>) {
            const std::size_t slot = detail::EngineSlot<S>();
            return slot < systemBySlot_.size() ? static_cast<S*>(systemBySlot_[slot]) : nullptr;
        } else {
            return FindService<S>();
        }
    }
    // A service of this engine; the engine's own are made with it, the game's on first use.
    template <class S>
    S& Service() {
        static_assert(std::is_base_of_v<EngineService, S>);
        if (S* found = FindService<S>()) return *found;
        return AddService<S>();
    }
    template <class S>
    S* FindService() const {
        const std::size_t slot = detail::EngineSlot<S>();
        return slot < serviceBySlot_.size() ? static_cast<S*>(serviceBySlot_[slot]) : nullptr;
    }
    // Every frame system in frame order (the trace and the docs show it).
    const std::vector<std::unique_ptr<EngineSystem>>& systems() const { return systems_; }

private:
    template <class S>
    S& AddSystem() {
        auto owned = std::make_unique<S>(*this);
        S& system = *owned;
        Place(systemBySlot_, detail::EngineSlot<S>(), &system);
        systems_.push_back(std::move(owned));
        return system;
    }
    template <class S>
    S& AddService() {
        auto owned = std::make_unique<S>(*this);
        S& service = *owned;
        Place(serviceBySlot_, detail::EngineSlot<S>(), &service);
        services_.push_back(std::move(owned));
        return service;
    }
    template <class P>
    static void Place(std::vector<P*>& bySlot, std::size_t slot, std::type_identity_t<P>* item) {
        if (bySlot.size() <= slot) bySlot.resize(slot + 1, nullptr);
        assert(!bySlot[slot] && "one of each per engine");
        bySlot[slot] = item;
    }
    void RunPhysicsTicks();
    template <class F>
    void ForEachSystem(F&& f);
    void NotifySceneUnloading();

    static thread_local std::vector<Engine*> made_;  // the live engines of this thread, oldest first
    static thread_local Engine* entered_;

    Clock clock_;
    Log log_;
    Random random_;
    std::filesystem::path homeDirectory_;
    std::unique_ptr<PreferencesStore> preferences_;
    ResourceStore resources_;
    RoutineScheduler routines_;
    DelayedCalls delayedCalls_;
    ComponentWatchers componentWatchers_;  // before the scenes, which tell it
    // Services are made before the systems and outlive them: a system may use a service.
    std::vector<std::unique_ptr<EngineService>> services_;
    std::vector<EngineService*> serviceBySlot_;
    std::vector<std::unique_ptr<EngineSystem>> systems_;  // the frame table, in frame order
    std::vector<EngineSystem*> systemBySlot_;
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

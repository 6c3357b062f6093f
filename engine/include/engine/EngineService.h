#pragma once

namespace engine {

class Engine;

// Something one engine keeps for its whole life that has no place in the frame: settings
// holders, registries, the analytics and social services, caches of the game's
// single-instance objects. Keeping these per engine, rather than in class-level variables,
// is what lets two engines run side by side in one process without sharing state.
class EngineService {
public:
    explicit EngineService(Engine& engine) : engine_(&engine) {}
    EngineService(const EngineService&) = delete;
    EngineService& operator=(const EngineService&) = delete;
    virtual ~EngineService() = default;

    // Before the loaded scene is torn down; services that belong to a scene reset here.
    virtual void OnSceneUnloading() {}

    Engine& engine() const { return *engine_; }

private:
    Engine* engine_;
};

}  // namespace engine

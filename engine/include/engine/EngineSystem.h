#pragma once

namespace engine {

class Engine;

// A part of the engine that runs at fixed points of every frame (input, contacts, tweens,
// animation, cameras, audio). The engine creates every system once, in the frame table of its
// constructor; within each phase systems run in the order of that table.
class EngineSystem {
public:
    explicit EngineSystem(Engine& engine) : engine_(&engine) {}
    EngineSystem(const EngineSystem&) = delete;
    EngineSystem& operator=(const EngineSystem&) = delete;
    virtual ~EngineSystem() = default;

    virtual void BeginFrame() {}        // before anything ticks: input edges
    virtual void AfterPhysicsTick() {}  // after each physics tick: contacts
    virtual void AfterFrameTick() {}    // after frame ticks and routines: tweens, animation
    virtual void AfterLateTick() {}     // after late ticks: cameras, audio
    virtual void OnSceneUnloading() {}  // before the loaded scene is torn down

    Engine& engine() const { return *engine_; }

private:
    Engine* engine_;
};

}  // namespace engine

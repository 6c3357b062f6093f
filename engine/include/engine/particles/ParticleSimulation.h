#pragma once

#include <vector>

#include "engine/EngineSystem.h"

namespace engine {

class ParticleEmitter;

// Steps every active particle emitter once a frame, on scaled time, after the frame ticks
// (so nothing moves while the game is paused).
class ParticleSimulation : public EngineSystem {
public:
    explicit ParticleSimulation(Engine& engine) : EngineSystem(engine) {}

    void AfterFrameTick() override;

private:
    std::vector<ParticleEmitter*> emitters_;  // this frame's, copied from the scene's index
};

}  // namespace engine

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

    void Add(ParticleEmitter& emitter);
    void Remove(ParticleEmitter& emitter);

private:
    std::vector<ParticleEmitter*> emitters_;
};

}  // namespace engine

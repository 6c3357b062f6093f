#include "engine/particles/ParticleSimulation.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/particles/ParticleEmitter.h"

namespace engine {

void ParticleSimulation::Add(ParticleEmitter& emitter) {
    emitters_.push_back(&emitter);
}

void ParticleSimulation::Remove(ParticleEmitter& emitter) {
    auto it = std::find(emitters_.begin(), emitters_.end(), &emitter);
    if (it != emitters_.end()) emitters_.erase(it);
}

void ParticleSimulation::AfterFrameTick() {
    const float deltaTime = engine().time().deltaTime();
    for (ParticleEmitter* emitter : emitters_) emitter->Simulate(deltaTime);
}

}  // namespace engine

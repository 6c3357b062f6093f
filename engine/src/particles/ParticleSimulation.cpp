#include "engine/particles/ParticleSimulation.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/particles/ParticleEmitter.h"

namespace engine {

void ParticleSimulation::AfterFrameTick() {
    const float deltaTime = engine().time().deltaTime();
    // Copied first: an emitter that finishes may destroy its object, which changes the index.
    const auto active = engine().scene().Active<ParticleEmitter>();
    emitters_.assign(active.begin(), active.end());
    for (ParticleEmitter* emitter : emitters_)
        if (emitter->isActiveAndEnabled()) emitter->Simulate(deltaTime);
}

}  // namespace engine

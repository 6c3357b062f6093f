#include "gameplay/ParticleAttraction.h"

#include <algorithm>
#include <span>

#include "engine/Engine.h"
#include "engine/SceneObject.h"
#include "engine/TypeRegistry.h"
#include "engine/tween/TweenSystem.h"

ParticleAttraction::ParticleAttraction() : particles(kParticleCapacity) {}

void ParticleAttraction::OnCreate() {
    time = 0.0f;
    _tweener = engine::Tweens(engine())
                   .ValueTo(*this, time, kPullEnd, kPullSeconds)
                   .WithEase(pullEase)
                   .WithDelay(delay)
                   .OnProgress([this] { PullStep(); })
                   .OnFinish([this] { DestroyParticle(); });
}

void ParticleAttraction::PullStep() {
    if (!system) return;
    const std::size_t count = system->CopyParticles(std::span<engine::Particle>(particles));
    engine::Random& random = engine().random();
    for (std::size_t i = 0; i < count; ++i) {
        const glm::vec3 p = particles[i].position;
        // Finishing removes the effect, but the pass still moves the remaining particles;
        // they are only written back below if the emitter is still there.
        if (glm::distance(p, Target) < kArrivalDistance) _tweener.Finish();
        const glm::vec3 r = random.InsideUnitSphere();
        const glm::vec3 aim{Target.x + kJitter * r.x, Target.y + kJitter * r.y, Target.z};
        const float s = std::clamp(time, 0.0f, 1.0f);
        particles[i].position = p + (aim - p) * s;
    }
    if (system) system->WriteParticles(std::span<const engine::Particle>(particles.data(), count));
}

void ParticleAttraction::DestroyParticle() {
    if (destroyed()) return;
    // The effect is the parent of this object; an attraction placed on a root removes itself.
    engine::SceneObject* effect = object().parent() ? object().parent() : &object();
    engine().scene().Destroy(*effect);
}

void ParticleAttraction::Reflect(engine::TypeBuilder<ParticleAttraction>& type) {
    ENGINE_FIELDS(type, Target, delay, pullEase, system);
}

ENGINE_REFLECT(ParticleAttraction, "ParticleAttraction") {
    ParticleAttraction::Reflect(type);
}

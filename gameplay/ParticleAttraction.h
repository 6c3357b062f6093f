#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Handle.h"
#include "engine/particles/Particle.h"
#include "engine/particles/ParticleEmitter.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

namespace engine {
template <class T>
class TypeBuilder;
}

// Pulls the live particles of `system` towards `Target`, harder and harder, then removes the
// whole effect (the parent of this object). The pull tween is made at creation, so it keeps
// the `delay` this behaviour had then; a later write to `delay` does not reach it.
class ParticleAttraction : public engine::Behaviour {
public:
    static constexpr int kParticleCapacity = 1000;
    static constexpr float kPullEnd = 0.75f;
    static constexpr float kPullSeconds = 1.0f;
    static constexpr float kArrivalDistance = 0.05f;
    static constexpr float kJitter = 0.05f;

    // World position the particles are pulled to; read on every pull step.
    glm::vec3 Target{0.0f};
    // Seconds before the pull starts; read once, at creation.
    float delay = 0.0f;
    // How the pull grows; read once, at creation. The slow-starting default lets a burst
    // bloom where it starts before it flies; a linear pull sends it on its way at once.
    engine::Ease pullEase = engine::Ease::InQuint;

    ParticleAttraction();

    void OnCreate() override;

    static void Reflect(engine::TypeBuilder<ParticleAttraction>& type);

private:
    void PullStep();
    void DestroyParticle();

    engine::Handle<engine::ParticleEmitter> system;
    // Work buffer of kParticleCapacity records, made once so the pull step allocates nothing.
    std::vector<engine::Particle> particles;
    engine::Tween _tweener;
    float time = 0.0f;
};

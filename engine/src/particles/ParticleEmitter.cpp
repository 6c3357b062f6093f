/*
 * Emits particles over timed cycles, from a steady rate and from bursts, and moves them until
 * their lifetime runs out. Simulate drives each frame: it starts a pending auto-play, ages the
 * living particles, then lets Advance emit new ones. Two flags are kept apart: emitting_ means
 * that the cycle runs, while playing_ can outlast it until the last particle dies.
 */
#include "engine/particles/ParticleEmitter.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/TypeRegistry.h"
#include "engine/particles/ParticleSimulation.h"

namespace engine {

namespace {
// A cycle shorter than this would make a long frame spin through thousands of cycles.
constexpr float kShortestCycle = 0.01f;
}  // namespace

void ParticleEmitter::OnActivityChanged(bool activeAndEnabled) {
    if (activeAndEnabled) {
        // Fields of an emitter built from a file are read after it becomes active; look at
        // them later.
        autoPlayPending_ = true;
        return;
    }
    particles_.clear();
    playing_ = emitting_ = autoPlayPending_ = false;
}

void ParticleEmitter::Play() {
    autoPlayPending_ = false;
    // Once the cycle has ended, this starts a new one even if old particles are still alive; they
    // are kept.
    if (!emitting_) Restart();
}

void ParticleEmitter::Stop() {
    // Living particles stay and go on ageing in Simulate.
    playing_ = emitting_ = false;
    autoPlayPending_ = false;
}

void ParticleEmitter::Restart() {
    playing_ = emitting_ = true;
    cycleTime_ = 0.0f;
    rateCarry_ = 0.0f;
    nextBurst_ = 0;
    // Advance walks the bursts with a single index, so they must be in order of time.
    std::sort(bursts.begin(), bursts.end(),
              [](const ParticleBurst& a, const ParticleBurst& b) { return a.time < b.time; });
    particles_.reserve(static_cast<std::size_t>(std::max(0, particleLimit)));
}

void ParticleEmitter::Simulate(float deltaTime) {
    if (autoPlayPending_) {
        autoPlayPending_ = false;
        if (autoPlay && !playing_) Restart();
    }
    // Written as a negation so that a NaN is turned away too.
    if (!(deltaTime > 0.0f)) return;
    // Ageing comes first, so new particles lose no life in the frame that emits them.
    Age(deltaTime);
    if (emitting_) Advance(deltaTime);
    if (playing_ && !emitting_ && particles_.empty()) playing_ = false;
}

void ParticleEmitter::Age(float deltaTime) {
    const glm::vec3 gravity(0.0f, -kGravity * gravityScale * deltaTime, 0.0f);
    for (Particle& particle : particles_) {
        particle.lifeLeft -= deltaTime;
        particle.velocity += gravity;
        particle.position += particle.velocity * deltaTime;
    }
    RemoveDead();
}

void ParticleEmitter::Advance(float deltaTime) {
    const float cycle = duration > kShortestCycle ? duration : kShortestCycle;
    const float rate = emissionRate > 0.0f ? emissionRate : 0.0f;
    const float limit = static_cast<float>(std::max(0, particleLimit));
    float remaining = deltaTime;
    // Each pass ends at the frame's end or the cycle's end. With a cycle of 1 s at 0.9, a frame of
    // 0.25 s runs 0.1, wraps, then runs 0.15.
    while (remaining > 0.0f && emitting_) {
        const float left = cycle - cycleTime_;
        const float step = std::min(remaining, left);
        // Fractions carry over: at 10 per second and 0.016 s frames, the carry reaches 1.12 in the
        // seventh frame, which emits one particle and keeps 0.12.
        rateCarry_ += rate * step;
        if (rateCarry_ < limit) {
            const float whole = std::floor(rateCarry_);
            rateCarry_ -= whole;
            Emit(static_cast<int>(whole));
        } else {
            // More than fit (an enormous rate): fill up, and carry nothing absurd along.
            rateCarry_ = 0.0f;
            Emit(particleLimit);
        }
        // Set to the exact cycle length, since a rounded sum could fall just short and miss the
        // end.
        cycleTime_ = step >= left ? cycle : cycleTime_ + step;
        remaining -= step;
        while (nextBurst_ < bursts.size() && bursts[nextBurst_].time <= cycleTime_)
            Emit(bursts[nextBurst_++].count);
        if (cycleTime_ < cycle) continue;
        if (looping) {
            cycleTime_ = 0.0f;
            nextBurst_ = 0;
        } else {
            emitting_ = false;
        }
    }
}

void ParticleEmitter::Emit(int count) {
    if (count <= 0 || !(lifetime > 0.0f)) return;
    const glm::vec3 origin = object().position();
    const std::size_t limit = static_cast<std::size_t>(std::max(0, particleLimit));
    // Particles over the limit are dropped, not emitted later.
    for (int i = 0; i < count && particles_.size() < limit; ++i) EmitOne(origin);
}

void ParticleEmitter::EmitOne(const glm::vec3& origin) {
    const glm::vec3 offset = engine().random().InsideUnitSphere();
    const float length = glm::length(offset);
    // An offset at almost the centre has no usable direction, so it goes straight up.
    const glm::vec3 direction = length > 1e-6f ? offset / length : glm::vec3(0.0f, 1.0f, 0.0f);
    Particle particle;
    // One random offset gives both place and direction, so particles fly outwards; with a radius
    // of 0 they still spread.
    particle.position = origin + offset * shapeRadius;
    particle.velocity = direction * startSpeed;
    particle.color = startColor;
    particle.size = startSize;
    particle.lifeLeft = particle.lifetime = lifetime;
    particles_.push_back(particle);
}

void ParticleEmitter::RemoveDead() {
    std::erase_if(particles_, [](const Particle& p) { return !(p.lifeLeft > 0.0f); });
}

std::size_t ParticleEmitter::CopyParticles(std::span<Particle> out) const {
    const std::size_t count = std::min(out.size(), particles_.size());
    std::copy_n(particles_.begin(), count, out.begin());
    return count;
}

// Takes back particles in the order CopyParticles gave them. Those beyond the shorter of the two
// lists stay as they are, and any written with no life left are removed.
void ParticleEmitter::WriteParticles(std::span<const Particle> in) {
    const std::size_t count = std::min(in.size(), particles_.size());
    std::copy_n(in.begin(), count, particles_.begin());
    RemoveDead();
}

ENGINE_REFLECT(ParticleBurst, "ParticleBurst") {
    ENGINE_FIELDS(type, time, count);
}

ENGINE_REFLECT(ParticleEmitter, "ParticleEmitter") {
    ENGINE_FIELDS(type, duration, looping, autoPlay, lifetime, startSpeed, startSize, startColor,
                  gravityScale, emissionRate, bursts, shapeRadius, particleLimit, texture);
}

}  // namespace engine

#pragma once

#include <cstddef>
#include <cstdint>
#include <glm/glm.hpp>
#include <span>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/particles/Particle.h"
#include "engine/particles/ParticleBurst.h"
#include "engine/render/ResolvedResource.h"

namespace engine {

// Emits and moves particles in world space, on game time, after the frame ticks.
//
// Playing runs cycles of `duration` seconds (one, unless looping); each cycle emits
// `emissionRate` particles a second and the bursts at their times. A particle starts at a
// random point of a sphere of `shapeRadius` around the object, moving outward at
// `startSpeed`, and falls with `gravityScale` times the world's gravity until its lifetime
// ends. Particles already out stay where they are when the object moves, and keep living when
// emission stops. Directions come from the engine's random numbers, so a run is repeatable.
//
// An emitter set to `autoPlay` starts in the first update after it becomes active; switching
// it off clears its particles. The particle storage is reserved for the default limit when the
// emitter is made (an effect often plays first in the middle of play, at a win), and for a
// larger `particleLimit` when it plays, so steady play allocates nothing.
//
// Particles are drawn as quads turned to the camera: soft round dots, or with `texture` (a
// picture's resource path without ".png", e.g. "UI/Textures/Star") that picture, tinted by the
// particle's colour.
class ParticleEmitter : public Component {
public:
    static constexpr float kGravity = 9.81f;

    ParticleEmitter() { particles_.reserve(static_cast<std::size_t>(particleLimit)); }

    float duration = 5.0f;
    bool looping = true;
    bool autoPlay = true;
    float lifetime = 5.0f;
    float startSpeed = 5.0f;
    float startSize = 1.0f;
    glm::vec4 startColor{1.0f};
    float gravityScale = 0.0f;
    float emissionRate = 10.0f;
    std::vector<ParticleBurst> bursts;
    float shapeRadius = 1.0f;
    int particleLimit = 1000;
    std::string texture;

    // Starts a new cycle unless one is emitting: a one-shot effect whose emission ended replays
    // at once, beside its particles still alive.
    void Play();
    // Stops emitting; the live particles run out their lifetimes.
    void Stop();
    void Clear() { particles_.clear(); }
    // From Play until Stop, or until a cycle that does not loop ended and its last particle died.
    bool isPlaying() const { return playing_; }
    bool emitting() const { return emitting_; }
    std::size_t particleCount() const { return particles_.size(); }

    // Adds up to `count` particles now (fewer at the limit).
    void Emit(int count);

    // Copies the live particles, oldest first, into `out`; returns how many were copied.
    std::size_t CopyParticles(std::span<Particle> out) const;
    // Writes `in` back over the live particles in the order CopyParticles gave them; entries
    // beyond the live count are ignored, and particles whose remaining lifetime is no longer
    // positive die.
    void WriteParticles(std::span<const Particle> in);

    // One step of `deltaTime` seconds; the particle simulation calls it for active emitters.
    void Simulate(float deltaTime);

protected:
    void OnActivityChanged(bool activeAndEnabled) override;

private:
    void Restart();
    void Age(float deltaTime);
    void Advance(float deltaTime);
    void EmitOne(const glm::vec3& origin);
    void RemoveDead();

    std::vector<Particle> particles_;
    float cycleTime_ = 0.0f;
    float rateCarry_ = 0.0f;
    std::size_t nextBurst_ = 0;
    bool playing_ = false;
    bool emitting_ = false;
    bool autoPlayPending_ = false;

    friend class DrawListBuilder;
    // The renderer's id for `texture`, with the name and the registry it was found in.
    mutable ResolvedResource resolved_;
};

}  // namespace engine

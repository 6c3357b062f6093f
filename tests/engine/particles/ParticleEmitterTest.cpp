/*
 * Steps particle emitters through fixed 1/8 s frames and checks how many particles live, where
 * they are and whether the emitter still plays. Most tests take an emitter from Emitter(), which
 * emits nothing by itself, then set the fields under test, call Play() and step. Fields are set
 * before Play(), and counts are read after whole frames.
 */
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "engine/EngineFixture.h"
#include "engine/particles/ParticleEmitter.h"

namespace {

using engine::Particle;
using engine::ParticleBurst;
using engine::ParticleEmitter;

// Frames of 1/8 s, which add up exactly in binary.
constexpr float kFrame = 0.125f;

class ParticleEmitterTest : public EngineTest {
protected:
    // Auto play and the rate are off, so particles come from what a test adds. The 10 s lifetime
    // outlasts the longest run here, 8 frames or 1 s, so none die unless a test shortens it.
    ParticleEmitter& Emitter() {
        auto& emitter = scene().CreateObject("Effect").CreateComponent<ParticleEmitter>();
        emitter.autoPlay = false;
        emitter.emissionRate = 0.0f;
        emitter.lifetime = 10.0f;
        return emitter;
    }
};

TEST_F(ParticleEmitterTest, BurstsComeAtTheirTimesAndParticlesDieWithTheirLifetime) {
    ParticleEmitter& emitter = Emitter();
    emitter.duration = 1.0f;
    emitter.looping = false;
    emitter.lifetime = 0.75f;
    // Listed out of time order: the burst at 0 must still come first.
    emitter.bursts = {{0.25f, 3}, {0.0f, 5}};
    emitter.Play();
    std::vector<std::size_t> counts;
    std::vector<bool> playing;
    for (int frame = 0; frame < 8; ++frame) {
        Steps(1, kFrame);
        counts.push_back(emitter.particleCount());
        playing.push_back(emitter.isPlaying());
    }
    // The five from time 0 are there after frame 1 and live 0.75 s, or six frames, so they are
    // gone in frame 7. The three from 0.25 s appear in frame 2 and are gone in frame 8.
    EXPECT_EQ(counts, (std::vector<std::size_t>{5, 8, 8, 8, 8, 8, 3, 0}));
    // A cycle that does not loop plays on until its last particle is gone.
    EXPECT_EQ(playing, (std::vector<bool>{true, true, true, true, true, true, true, false}));
}

TEST_F(ParticleEmitterTest, EmitsByRateAndBurstsPerCycleUpToTheLimit) {
    struct Case {
        const char* name;
        float rate;
        std::vector<ParticleBurst> bursts;
        float duration;
        bool looping;
        int particleLimit, frames;
        std::size_t expected;
    };
    // A rate of 10 gives 1.25 particles a frame, so 4 frames make 5; dropping the fraction each
    // frame would make 4. Four frames last 0.5 s, two cycles of 0.25 s, so the looping burst of 2
    // gives 4 and the single one 2. The limit cuts a burst of 5 to 3, and a negative count adds
    // nothing.
    const Case cases[] = {
        {"rate carries fractions over", 10.0f, {}, 5.0f, true, 1000, 4, 5},
        {"rate over more frames", 10.0f, {}, 5.0f, true, 1000, 8, 10},
        {"burst every loop", 0.0f, {{0.0f, 2}}, 0.25f, true, 1000, 4, 4},
        {"burst once without looping", 0.0f, {{0.0f, 2}}, 0.25f, false, 1000, 4, 2},
        {"limit", 0.0f, {{0.0f, 5}}, 5.0f, true, 3, 1, 3},
        {"negative burst", 0.0f, {{0.0f, -4}}, 5.0f, true, 1000, 1, 0},
    };
    for (const Case& c : cases) {
        ParticleEmitter& emitter = Emitter();
        emitter.emissionRate = c.rate;
        emitter.bursts = c.bursts;
        emitter.duration = c.duration;
        emitter.looping = c.looping;
        emitter.particleLimit = c.particleLimit;
        emitter.Play();
        Steps(c.frames, kFrame);
        EXPECT_EQ(emitter.particleCount(), c.expected) << c.name;
        scene().Destroy(emitter.object());
    }
}

TEST_F(ParticleEmitterTest, PlayingAOneShotAgainReplaysItWhileItsParticlesLive) {
    ParticleEmitter& emitter = Emitter();
    emitter.duration = 0.25f;
    emitter.looping = false;
    emitter.bursts = {{0.0f, 2}};
    emitter.Play();
    Steps(3, kFrame);
    ASSERT_TRUE(emitter.isPlaying());
    // Three frames are 0.375 s, past the 0.25 s cycle, so emission has ended while the two
    // particles keep the emitter playing.
    ASSERT_FALSE(emitter.emitting());
    emitter.Play();
    Steps(1, kFrame);
    EXPECT_EQ(emitter.particleCount(), 4u);
    emitter.Play();  // emitting: nothing new starts
    Steps(1, kFrame);
    EXPECT_EQ(emitter.particleCount(), 4u);
}

TEST_F(ParticleEmitterTest, ParticlesFallInWorldSpaceWhateverTheEmitterDoes) {
    ParticleEmitter& emitter = Emitter();
    emitter.startSpeed = 0.0f;
    emitter.shapeRadius = 0.0f;
    emitter.gravityScale = 1.0f;
    emitter.bursts = {{0.0f, 1}};
    emitter.object().SetPosition({3, 0, 0});
    emitter.Play();
    Steps(1, kFrame);
    // The particle was born at x = 3 in the first step; moving the emitter afterwards must not
    // drag it along.
    emitter.object().SetPosition({-50, 0, 0});
    Steps(1, kFrame);
    std::array<Particle, 4> buffer;
    ASSERT_EQ(emitter.CopyParticles(buffer), 1u);
    EXPECT_EQ(buffer[0].position.x, 3.0f);
    EXPECT_FLOAT_EQ(buffer[0].velocity.y, -ParticleEmitter::kGravity * kFrame);
    // The particle is born in the first step and moved in the second alone. Velocity changes
    // before position, so a single update already gives a fall of g * dt * dt; the other order
    // would leave y at 0.
    EXPECT_FLOAT_EQ(buffer[0].position.y, -ParticleEmitter::kGravity * kFrame * kFrame);
}

TEST_F(ParticleEmitterTest, BufferRoundTripWritesBackOverTheLiveParticles) {
    ParticleEmitter& emitter = Emitter();
    emitter.startSpeed = 0.0f;
    emitter.bursts = {{0.0f, 5}};
    emitter.Play();
    Steps(1, kFrame);

    std::array<Particle, 2> buffer;  // smaller than the live count
    ASSERT_EQ(emitter.CopyParticles(buffer), 2u);
    std::array<Particle, 5> before;
    emitter.CopyParticles(before);
    buffer[0].position = {7, 8, 9};
    // A particle written back with no life left is removed by WriteParticles itself, without a
    // step.
    buffer[1].lifeLeft = 0.0f;
    emitter.WriteParticles(buffer);

    std::array<Particle, 5> after;
    ASSERT_EQ(emitter.CopyParticles(after), 4u);
    EXPECT_EQ(after[0].position, glm::vec3(7, 8, 9));
    // Particle 1 is gone and the later ones close up in order, so after[1] is the former
    // before[2]. The three beyond the short buffer were not touched.
    for (int i = 1; i < 4; ++i) EXPECT_EQ(after[i].position, before[i + 1].position) << i;
}

TEST_F(ParticleEmitterTest, AutoPlayStartsWhenActiveStopEndsEmissionSwitchingOffClears) {
    auto& emitter = scene().CreateObject("Effect").CreateComponent<ParticleEmitter>();
    // 8 per second times 1/8 s is one particle a frame, so two steps give 2.
    emitter.emissionRate = 8.0f;
    Steps(2, kFrame);
    EXPECT_TRUE(emitter.isPlaying());
    EXPECT_EQ(emitter.particleCount(), 2u);

    emitter.Stop();
    Steps(2, kFrame);
    // Unlike a one-shot that runs out, a stopped emitter no longer counts as playing while its
    // particles live on.
    EXPECT_FALSE(emitter.isPlaying());
    EXPECT_EQ(emitter.particleCount(), 2u) << "stopped emitting, the live ones stay";

    emitter.object().SetActive(false);
    EXPECT_EQ(emitter.particleCount(), 0u);
    emitter.object().SetActive(true);
    Steps(1, kFrame);
    EXPECT_TRUE(emitter.isPlaying());
}

}  // namespace

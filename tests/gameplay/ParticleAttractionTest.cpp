/*
 * Checks how the shipped coin effect pulls its particles to a target and when it removes itself.
 * Spawn makes the effect and hands it a block to aim at; Place then swaps the emitter's particles
 * for motionless ones at known positions, and Read takes them back after some steps. Because these
 * particles have no velocity of their own, a change of position comes from the pull. Tests hold a
 * handle to the effect when they expect it to vanish, since the object may be gone after a step.
 */
#include "TestDirectory.h"
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <span>
#include <vector>

#include "engine/Engine.h"
#include "engine/SceneObject.h"
#include "engine/TypeRegistry.h"
#include "engine/particles/ParticleEmitter.h"
#include "gameplay/BlockParticle.h"
#include "gameplay/ParticleAttraction.h"

namespace {

// Exactly 64 frames make one second, with no rounding in the sum, so lifetimes can be counted in
// frames.
constexpr float kFrame = 1.0f / 64.0f;

class ParticleAttractionTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine_.reset();  // before the next one is made, which becomes the current engine
        errors_.clear();
        engine::EngineConfig config;
        config.resourceRoots = {DR_ASSETS_DIR, std::filesystem::path(DR_TEST_DATA_DIR) / "world"};
        config.homeDirectory = TestDirectory("world-particles");
        config.echoLog = false;
        engine_ = std::make_unique<engine::Engine>(config);
        engine_->log().AddSink([this](engine::LogLevel level, const std::string& text) {
            // Only errors are collected; warnings do not fail a test here.
            if (level == engine::LogLevel::Error) errors_.push_back(text);
        });
    }
    engine::Scene& scene() { return engine_->scene(); }

    // The shipped coin effect, aimed at `target` the way the win panel does it.
    engine::SceneObject& Spawn(const glm::vec3& target, float delay = 0.0f) {
        const auto effect = engine_->resources().LoadTemplate("Effects/CoinParticle");
        EXPECT_TRUE(effect) << "Effects/CoinParticle is missing";
        engine::SceneObject& copy = scene().Instantiate(*effect);
        engine::SceneObject& block = scene().CreateObject("CoinCounter");
        block.SetPosition(target);
        // The block's position has to be set before this call, because the effect takes its target
        // from where the block stands at that moment.
        copy.FindComponent<BlockParticle>()->SetBlock(block, delay);
        return copy;
    }
    static engine::ParticleEmitter& Emitter(engine::SceneObject& effect) {
        return *effect.FindComponentInChildren<engine::ParticleEmitter>(true);
    }
    // Replaces the emitter's particles with still ones at `positions`.
    static void Place(engine::ParticleEmitter& emitter, const std::vector<glm::vec3>& positions) {
        emitter.Stop();
        emitter.Clear();
        // The limit is set to the wanted count before the emission, so a case can ask for as many
        // particles as it needs, such as 1200.
        emitter.particleLimit = static_cast<int>(positions.size());
        emitter.Emit(static_cast<int>(positions.size()));
        std::vector<engine::Particle> buffer(positions.size());
        // The emitted particles are copied out first so that only position, velocity and remaining
        // life are replaced; their other values stay as the emitter made them.
        emitter.CopyParticles(buffer);
        for (std::size_t i = 0; i < positions.size(); ++i) {
            buffer[i].position = positions[i];
            buffer[i].velocity = glm::vec3(0.0f);
            // Far longer than any run here, so no particle dies of age while it is being measured.
            buffer[i].lifeLeft = 100.0f;
        }
        emitter.WriteParticles(buffer);
    }
    // Sized by the live count, so the result's length is itself something to check. Tests compare
    // particles by index between two reads.
    static std::vector<engine::Particle> Read(const engine::ParticleEmitter& emitter) {
        std::vector<engine::Particle> buffer(emitter.particleCount());
        emitter.CopyParticles(buffer);
        return buffer;
    }
    void Steps(int count) {
        for (int i = 0; i < count; ++i) engine_->Step(kFrame);
    }

    std::unique_ptr<engine::Engine> engine_;
    std::vector<std::string> errors_;
};

// One particle starts 10 short of the target on z and the other 40 beyond it, so equal shares mean
// very different distances. If the share were a quarter, z would go from -7 to -4.5 and from 43 to
// 33.
TEST_F(ParticleAttractionTest, EachStepCoversTheSameShareOfTheWayWithJitterOnlyAcross) {
    const glm::vec3 target{10.0f, 5.0f, 3.0f};
    engine::SceneObject& effect = Spawn(target);
    engine::ParticleEmitter& emitter = Emitter(effect);
    Steps(1);
    Place(emitter, {{0.0f, 0.0f, -7.0f}, {-4.0f, 2.0f, 43.0f}});
    Steps(40);  // well into the pull, where the share is large enough to measure
    const auto before = Read(emitter);
    Steps(1);
    const auto after = Read(emitter);
    ASSERT_EQ(after.size(), 2u);
    // z is pulled without jitter, so it gives the step's share s exactly; both particles
    // must have moved by the same share, and x and y land within 0.05 * s of the plain pull.
    std::vector<float> shares;
    for (std::size_t i = 0; i < 2; ++i) {
        // Distance covered divided by distance left before the step; going from 43 to 33 with the
        // target at 3 gives 10 / 40 = 0.25. The sign cancels, so it works from either side.
        const float s = (before[i].position.z - after[i].position.z) / (before[i].position.z - target.z);
        shares.push_back(s);
        for (int axis = 0; axis < 2; ++axis) {
            // Where the pull alone would have put the particle on this axis; what remains is
            // jitter. At a share of 0.25 it may be at most 0.0125, plus a little for rounding.
            const float plain = before[i].position[axis] + (target[axis] - before[i].position[axis]) * s;
            EXPECT_LE(std::abs(after[i].position[axis] - plain), 0.05f * s + 1e-4f) << "particle " << i;
        }
    }
    EXPECT_GT(shares[0], 0.0f);
    EXPECT_LT(shares[0], 0.75f);
    EXPECT_NEAR(shares[0], shares[1], 1e-4f);
}

// The later delay must not matter: with 0 at creation and 5 afterwards the effect still lives 64
// frames, and with 0.5 at creation it lives 96. It is checked four frames before and four frames
// after that moment.
TEST_F(ParticleAttractionTest, AnEffectLivesForItsCreationDelayPlusOneSecondThenRemovesItself) {
    struct Case {
        float templateDelay;  // what the attraction had at creation
        float setBlockDelay;  // written later; the running pull keeps the first
    };
    for (const Case c : {Case{0.0f, 0.0f}, Case{0.0f, 5.0f}, Case{0.5f, 0.0f}}) {
        SetUp();
        const auto effectTemplate = engine_->resources().LoadTemplate("Effects/CoinParticle");
        ASSERT_TRUE(effectTemplate);
        engine::SceneObject& holder = scene().CreateObject("Holder");
        // Under an inactive holder the copy is not started yet, so the delay written below is in
        // place when activation starts the pull.
        holder.SetActive(false);
        engine::SceneObject& copy = scene().Instantiate(*effectTemplate, &holder);
        copy.FindComponentInChildren<ParticleAttraction>(true)->delay = c.templateDelay;
        holder.SetActive(true);
        Emitter(copy).SetEnabled(false);  // no particles: only the clock can end the pull
        // A scale other than 1 shows that SetBlock sets it back; no step runs before the check.
        copy.SetLocalScale(glm::vec3(3.0f));
        engine::SceneObject& block = scene().CreateObject("CoinCounter");
        block.SetPosition({1.0f, 2.0f, 3.0f});
        copy.FindComponent<BlockParticle>()->SetBlock(block, c.setBlockDelay);
        // Moved after the call to prove that the target is a copy of the old position and does not
        // follow the block.
        block.SetPosition({50.0f, 50.0f, 50.0f});

        EXPECT_EQ(copy.localScale(), glm::vec3(1.0f));
        EXPECT_EQ(copy.FindComponentInChildren<ParticleAttraction>()->Target, glm::vec3(1.0f, 2.0f, 3.0f));
        // Turns false once the object is destroyed. The plain reference must not be used after the
        // last steps below.
        const engine::Handle<engine::SceneObject> alive(&copy);
        const int lifeFrames = static_cast<int>((c.templateDelay + 1.0f) * 64.0f);
        Steps(lifeFrames - 4);
        EXPECT_TRUE(alive) << "creation delay " << c.templateDelay << ", later delay " << c.setBlockDelay;
        Steps(8);
        EXPECT_FALSE(alive) << "creation delay " << c.templateDelay << ", later delay " << c.setBlockDelay;
        EXPECT_TRUE(holder.children().empty() || holder.children().front()->destroyed());
    }
}

// One particle 0.03 from the target is enough to end an effect, even with another still far away.
// The second effect has only the distant particle and must outlive the same two steps.
TEST_F(ParticleAttractionTest, AParticleAlreadyAtTheTargetEndsTheEffectOnTheFirstPull) {
    const glm::vec3 target{2.0f, 2.0f, 2.0f};
    engine::SceneObject& near = Spawn(target);
    engine::SceneObject& far = Spawn(target);
    Steps(1);
    Place(Emitter(near), {{30.0f, 0.0f, 0.0f}, target + glm::vec3(0.0f, 0.03f, 0.0f)});
    Place(Emitter(far), {{30.0f, 0.0f, 0.0f}});
    const engine::Handle<engine::SceneObject> nearHandle(&near), farHandle(&far);
    Steps(2);
    EXPECT_FALSE(nearHandle);
    EXPECT_TRUE(farHandle);
    EXPECT_TRUE(errors_.empty());
}

// Indices 999 and 1000 are the two sides of the limit: the last particle pulled and the first left
// alone. The 51 steps in total stay below the 64 frames an undelayed effect lives, so the emitter
// still exists when it is read.
TEST_F(ParticleAttractionTest, OnlyTheFirstThousandParticlesArePulled) {
    engine::SceneObject& effect = Spawn({0.0f, 0.0f, 0.0f});
    engine::ParticleEmitter& emitter = Emitter(effect);
    Steps(1);
    Place(emitter, std::vector<glm::vec3>(1200, glm::vec3(0.0f, 0.0f, 100.0f)));
    Steps(50);
    const auto particles = Read(emitter);
    ASSERT_EQ(particles.size(), 1200u);
    EXPECT_LT(particles[999].position.z, 99.0f);
    EXPECT_FLOAT_EQ(particles[1000].position.z, 100.0f);
    EXPECT_FLOAT_EQ(particles[1199].position.z, 100.0f);
}

}  // namespace

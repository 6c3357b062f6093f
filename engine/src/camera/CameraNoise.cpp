/*
 * Shakes a camera with smooth, repeatable offsets. CameraSystem calls Advance once per tick for
 * the live camera and then reads both offsets, which depend only on the phase and the amplitudes.
 */
#include "engine/camera/CameraNoise.h"

#include <cmath>

#include "engine/PortableMath.h"
#include "engine/TypeRegistry.h"

namespace engine {

namespace {

constexpr double kTwoPi = 6.283185307179586;

// Three sines of unrelated frequencies per axis: smooth, never quite repeating, within -1..1,
// and the same on every run.
float Wobble(double phase, double seed) {
    return static_cast<float>(0.5 * portable::Sin(kTwoPi * phase + seed) +
                              0.3 * portable::Sin(kTwoPi * 2.17 * phase + seed * 1.7) +
                              0.2 * portable::Sin(kTwoPi * 4.73 * phase + seed * 2.9));
}

glm::vec3 Wobble3(double phase, double seed) {
    // Shifted seeds keep the three axes from moving in step.
    return {Wobble(phase, seed), Wobble(phase, seed + 1.3), Wobble(phase, seed + 2.6)};
}

}  // namespace

void CameraNoise::Advance(float deltaTime) {
    // Adding up the phase, rather than multiplying total time by frequency, avoids a jump when the
    // frequency changes.
    phase_ += static_cast<double>(deltaTime) * frequency * frequencyGain;
}

glm::vec3 CameraNoise::positionOffset() const {
    return positionAmplitude * amplitudeGain * Wobble3(phase_, 0.4);
}

glm::vec3 CameraNoise::rotationOffset() const {
    return rotationAmplitude * amplitudeGain * Wobble3(phase_, 5.1);
}

ENGINE_REFLECT(CameraNoise, "CameraNoise") {
    ENGINE_FIELDS(type, amplitudeGain, frequencyGain, frequency, positionAmplitude, rotationAmplitude);
}

}  // namespace engine

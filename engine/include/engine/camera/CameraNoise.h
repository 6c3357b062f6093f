#pragma once

#include <glm/glm.hpp>

#include "engine/Component.h"

namespace engine {

// A hand-held shake for the virtual camera on the same object: a smooth, repeatable wobble of
// position (camera axes, engine units) and rotation (degrees), scaled by `amplitudeGain`, that
// runs through its pattern at `frequency` × `frequencyGain` cycles per second of game time.
// A frequency gain of 0 stops the pattern where it is, so the camera holds still; an amplitude
// gain of 0 takes the offset away.
class CameraNoise : public Component {
public:
    float amplitudeGain = 1.0f;
    float frequencyGain = 1.0f;
    float frequency = 1.0f;
    glm::vec3 positionAmplitude{0.1f, 0.1f, 0.0f};
    glm::vec3 rotationAmplitude{1.0f, 1.0f, 0.5f};

    void Advance(float deltaTime);
    glm::vec3 positionOffset() const;
    glm::vec3 rotationOffset() const;  // Euler degrees

private:
    double phase_ = 0.0;  // cycles run so far
};

}  // namespace engine

#pragma once

namespace engine {

// `count` particles at once, `time` seconds into each cycle of an emitter.
struct ParticleBurst {
    float time = 0.0f;
    int count = 0;
};

}  // namespace engine

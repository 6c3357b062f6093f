#pragma once

#include <cstddef>
#include <vector>

#include "engine/EngineSystem.h"
#include "engine/Handle.h"

namespace engine {

class AnimationController;
class Behaviour;

// Advances every active animation controller once a frame on scaled time, after the frame
// ticks, routines and delayed calls (and after tweens, so an animated property ends the frame
// as its clip says). The controllers are the scene's index of active ones, taken at the start
// of the pass: one switched on during the pass starts at the next frame, one switched off is
// skipped.
class AnimationSystem : public EngineSystem {
public:

    explicit AnimationSystem(Engine& engine) : EngineSystem(engine) {
        // Room from the start, so that the first animation event of play allocates nothing.
        receivers_.reserve(32);
    }

    void AfterFrameTick() override;

private:
    friend class AnimationController;

    std::vector<AnimationController*> controllers_;  // this pass's, copied from the index
    // Receivers of the animation event being fired; nested firings stack on top.
    std::vector<Handle<Behaviour>> receivers_;
};

}  // namespace engine

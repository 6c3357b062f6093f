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
// as its clip says). Controllers join and leave as they become active and inactive; those
// that join during the pass start at the next frame.
class AnimationSystem : public EngineSystem {
public:

    explicit AnimationSystem(Engine& engine) : EngineSystem(engine) {}

    void AfterFrameTick() override;

private:
    friend class AnimationController;
    void Add(AnimationController& controller);
    void Remove(AnimationController& controller);
    void Compact();

    std::vector<AnimationController*> controllers_;
    std::size_t holes_ = 0;  // slots of controllers that left, cleared at the next compaction
    bool updating_ = false;
    // Receivers of the animation event being fired; nested firings stack on top.
    std::vector<Handle<Behaviour>> receivers_;
};

}  // namespace engine

#pragma once

#include "engine/Behaviour.h"
#include "engine/Handle.h"

namespace engine {
class AnimationController;
}

// A stick figure by the track that stops punching when its animation says so. The class-wide
// IsFinish is never raised by the game; while it is, each frame keeps the figure animated and
// lets a tap start its punch.
class StickMan : public engine::Behaviour {
public:
    engine::Handle<engine::AnimationController> animator;
    static inline bool IsFinish = false;
    bool isAnim = false;

    void Fight();
    void OnFrame() override;
};

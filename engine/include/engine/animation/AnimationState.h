#pragma once

#include <memory>
#include <string>

#include "engine/animation/AnimationClip.h"

namespace engine {

struct AnimationState {
    std::string name;
    std::shared_ptr<AnimationClip> clip;  // none makes an empty state that only waits
    float speed = 1.0f;

    // The clip's length in seconds; an empty state counts as one second, so that exit times
    // on it still mean something.
    double length() const { return clip ? static_cast<double>(clip->length) : 1.0; }
    bool loops() const { return clip && clip->loop; }
};

}  // namespace engine

#pragma once

#include <string>
#include <vector>

#include "engine/animation/AnimationCondition.h"

namespace engine {

// A move from one state (or from any state) to another, taken when every condition holds
// and, with an exit time, once the source state's normalised time reaches it. An exit time
// below 1 on a looping clip comes round again on every loop; any other exit time, once
// reached, stays reached.
struct AnimationTransition {
    std::string from;  // a state's name; left empty with anyState
    bool anyState = false;
    std::string to;
    std::vector<AnimationCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1.0f;
    // Seconds of cross-fade from the pose at the moment of the move; 0 switches at once.
    float duration = 0.0f;
    // An any-state transition may restart the state it leads to only when this is set.
    bool canTransitionToSelf = false;

    // Indices into the state machine's states, resolved at load; fromIndex is -1 for any state.
    int fromIndex = -1;
    int toIndex = -1;
};

}  // namespace engine

#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/DataAsset.h"
#include "engine/animation/AnimationParameter.h"
#include "engine/animation/AnimationState.h"
#include "engine/animation/AnimationTransition.h"

namespace engine {

// The states, parameters and transitions of an animation controller; a data asset (type
// "AnimationStateMachine"). Every name that one entry uses for another is checked at load,
// so a loaded state machine refers only to states and parameters it has.
class AnimationStateMachine : public DataAsset {
public:
    std::vector<AnimationParameter> parameters;
    std::vector<AnimationState> states;
    std::vector<AnimationTransition> transitions;
    std::string defaultState;  // empty: the first state

    int FindState(std::string_view name) const;      // -1 when there is none
    int FindParameter(std::string_view name) const;  // -1 when there is none
    int defaultStateIndex() const { return defaultIndex_; }
    // The transitions to test in `state`, in priority order: the any-state ones first, then
    // the state's own, each group in file order.
    const std::vector<int>& TransitionsOutOf(int state) const {
        return outgoing_[static_cast<std::size_t>(state)];
    }

protected:
    void OnLoaded(ReadContext& context) override;

private:
    void CheckParameters(ReadContext& context) const;
    void CheckStates(ReadContext& context) const;
    void ResolveTransition(ReadContext& context, std::size_t index);
    void ResolveCondition(ReadContext& context, AnimationCondition& condition) const;

    int defaultIndex_ = 0;
    std::vector<std::vector<int>> outgoing_;
};

}  // namespace engine

#pragma once

#include <vector>

#include "engine/Behaviour.h"
#include "engine/ui/OperationCall.h"

// Carries an editor-wired call list that nothing fires; kept so that content naming it loads.
class AnimationEventTrigger : public engine::Behaviour {
public:
    std::vector<engine::OperationCall> eventZero;
};

#pragma once

#include "core/states/State.h"

namespace Ostrale::Core::States {

class LevelFailedState final : public State {
public:
    LevelFailedState();
    ~LevelFailedState() override;

    // The object of this state that the whole game uses.
    static LevelFailedState* Instance();
    const char* Name() const override { return "LevelFailedState"; }

    StateHandler LevelFailed_OnBeforeEntered;
    StateHandler LevelFailed_OnEntered;
    StateHandler LevelFailed_OnExited;
    StateHandler LevelFailed_OnFixedExecuted;
    StateHandler LevelFailed_OnExecuted;
    StateHandler LevelFailed_OnLateExecuted;
};

}  // namespace Ostrale::Core::States

#pragma once

#include "core/states/State.h"

namespace Ostrale::Core::States {

class LevelSuccessState final : public State {
public:
    LevelSuccessState();
    ~LevelSuccessState() override;

    // The object of this state that the whole game uses.
    static LevelSuccessState* Instance();
    const char* Name() const override { return "LevelSuccessState"; }

    StateHandler LevelSuccess_OnBeforeEntered;
    StateHandler LevelSuccess_OnEntered;
    StateHandler LevelSuccess_OnExited;
    StateHandler LevelSuccess_OnFixedExecuted;
    StateHandler LevelSuccess_OnExecuted;
    StateHandler LevelSuccess_OnLateExecuted;
};

}  // namespace Ostrale::Core::States

#pragma once

#include "core/states/State.h"

namespace Ostrale::Core::States {

class PauseState final : public State {
public:
    PauseState();
    ~PauseState() override;

    // The object of this state that the whole game uses.
    static PauseState* Instance();
    const char* Name() const override { return "PauseState"; }

    StateHandler Pause_OnBeforeEntered;
    StateHandler Pause_OnEntered;
    StateHandler Pause_OnExited;
    StateHandler Pause_OnFixedExecuted;
    StateHandler Pause_OnExecuted;
    StateHandler Pause_OnLateExecuted;

protected:
    void OnEntering() override;
    void OnExiting() override;
};

}  // namespace Ostrale::Core::States

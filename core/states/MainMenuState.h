#pragma once

#include "core/states/State.h"

namespace Ostrale::Core::States {

class MainMenuState final : public State {
public:
    MainMenuState();
    ~MainMenuState() override;

    // The object of this state that the whole game uses.
    static MainMenuState* Instance();
    const char* Name() const override { return "MainMenuState"; }

    StateHandler MainMenu_OnBeforeEntered;
    StateHandler MainMenu_OnEntered;
    StateHandler MainMenu_OnExited;
    StateHandler MainMenu_OnFixedExecuted;
    StateHandler MainMenu_OnExecuted;
    StateHandler MainMenu_OnLateExecuted;
};

}  // namespace Ostrale::Core::States

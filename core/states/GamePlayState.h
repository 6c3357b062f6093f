#pragma once

#include "core/states/State.h"

namespace Ostrale::Core::States {

class GamePlayState final : public State {
public:
    GamePlayState();
    ~GamePlayState() override;

    // The object of this state that the whole game uses.
    static GamePlayState* Instance();
    const char* Name() const override { return "GamePlayState"; }

    StateHandler Gameplay_OnBeforeEntered;
    StateHandler Gameplay_OnEntered;
    StateHandler Gameplay_OnExited;
    StateHandler Gameplay_OnFixedExecuted;
    StateHandler Gameplay_OnExecuted;
    StateHandler Gameplay_OnLateExecuted;
};

}  // namespace Ostrale::Core::States

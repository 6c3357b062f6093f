#pragma once

#include "core/states/State.h"

namespace Ostrale::Core::States {

class CutSceneState final : public State {
public:
    CutSceneState();
    ~CutSceneState() override;

    // The object of this state that the whole game uses.
    static CutSceneState* Instance();
    const char* Name() const override { return "CutSceneState"; }

    StateHandler CutScene_OnBeforeEntered;
    StateHandler CutScene_OnEntered;
    StateHandler CutScene_OnExited;
    StateHandler CutScene_OnFixedExecuted;
    StateHandler CutScene_OnExecuted;
    StateHandler CutScene_OnLateExecuted;
};

}  // namespace Ostrale::Core::States

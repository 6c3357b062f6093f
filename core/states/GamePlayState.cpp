/*
 * Ties the gameplay state's six handlers to the State base; construction and destruction keep the
 * instance list in step.
 */
#include "core/states/GamePlayState.h"

#include "core/states/StateInstances.h"

namespace Ostrale::Core::States {

GamePlayState::GamePlayState() {
    // These point into this object, so they are valid only while it lives.
    Bind({&Gameplay_OnBeforeEntered, &Gameplay_OnEntered, &Gameplay_OnExited, &Gameplay_OnFixedExecuted, &Gameplay_OnExecuted,
          &Gameplay_OnLateExecuted});
    StateInstances<GamePlayState>::Add(this);
}

GamePlayState::~GamePlayState() { StateInstances<GamePlayState>::Remove(this); }

GamePlayState* GamePlayState::Instance() { return StateInstances<GamePlayState>::Current(); }

}  // namespace Ostrale::Core::States

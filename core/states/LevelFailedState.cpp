/*
 * Hands six event fields to the base class, whose ticks, entry and exit fire them, and lists the
 * object in StateInstances for its lifetime so that Instance can find it.
 */
#include "core/states/LevelFailedState.h"

#include "core/states/StateInstances.h"

namespace Ostrale::Core::States {

LevelFailedState::LevelFailedState() {
    Bind({&LevelFailed_OnBeforeEntered, &LevelFailed_OnEntered, &LevelFailed_OnExited, &LevelFailed_OnFixedExecuted, &LevelFailed_OnExecuted,
          &LevelFailed_OnLateExecuted});
    StateInstances<LevelFailedState>::Add(this);
}

LevelFailedState::~LevelFailedState() { StateInstances<LevelFailedState>::Remove(this); }

LevelFailedState* LevelFailedState::Instance() { return StateInstances<LevelFailedState>::Current(); }

}  // namespace Ostrale::Core::States

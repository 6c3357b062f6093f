/*
 * Wires this state's six events into State and keeps the object findable through Instance while it
 * lives.
 */
#include "core/states/LevelSuccessState.h"

#include "core/states/StateInstances.h"

namespace Ostrale::Core::States {

LevelSuccessState::LevelSuccessState() {
    // Order matters: Events is filled by position, and two swapped pointers would still compile.
    Bind({&LevelSuccess_OnBeforeEntered, &LevelSuccess_OnEntered, &LevelSuccess_OnExited, &LevelSuccess_OnFixedExecuted, &LevelSuccess_OnExecuted,
          &LevelSuccess_OnLateExecuted});
    StateInstances<LevelSuccessState>::Add(this);
}

LevelSuccessState::~LevelSuccessState() { StateInstances<LevelSuccessState>::Remove(this); }

LevelSuccessState* LevelSuccessState::Instance() { return StateInstances<LevelSuccessState>::Current(); }

}  // namespace Ostrale::Core::States

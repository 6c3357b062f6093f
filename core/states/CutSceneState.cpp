/*
 * Ties the cut scene state's six handlers to the State base and enters each object in the shared
 * instance list for as long as it lives.
 */
#include "core/states/CutSceneState.h"

#include "core/states/StateInstances.h"

namespace Ostrale::Core::States {

CutSceneState::CutSceneState() {
    // All six share one type, so the compiler would not notice two swapped.
    Bind({&CutScene_OnBeforeEntered, &CutScene_OnEntered, &CutScene_OnExited, &CutScene_OnFixedExecuted, &CutScene_OnExecuted,
          &CutScene_OnLateExecuted});
    StateInstances<CutSceneState>::Add(this);
}

CutSceneState::~CutSceneState() { StateInstances<CutSceneState>::Remove(this); }

CutSceneState* CutSceneState::Instance() { return StateInstances<CutSceneState>::Current(); }

}  // namespace Ostrale::Core::States

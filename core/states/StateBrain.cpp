/*
 * Owns the six states, forwards ticks to the current one and ignores them while none is set.
 * SetState does not take ownership of what it is given.
 */
#include "core/states/StateBrain.h"

#include "core/states/CutSceneState.h"
#include "core/states/GamePlayState.h"
#include "core/states/LevelFailedState.h"
#include "core/states/LevelSuccessState.h"
#include "core/states/MainMenuState.h"
#include "core/states/PauseState.h"

namespace Ostrale::Core::States {

StateBrain::StateBrain() {
    _states.reserve(6);
    _states.push_back(std::make_unique<MainMenuState>());
    _states.push_back(std::make_unique<GamePlayState>());
    _states.push_back(std::make_unique<PauseState>());
    _states.push_back(std::make_unique<CutSceneState>());
    _states.push_back(std::make_unique<LevelSuccessState>());
    _states.push_back(std::make_unique<LevelFailedState>());
}

StateBrain::~StateBrain() = default;

// The old state exits while it is still currentState, so its exit handlers see it there.
// OnStateChanged fires before the new state is entered; null is accepted and leaves the machine
// idle.
void StateBrain::SetState(State* newState) {
    if (_currentState) _currentState->Exit();
    _previousState = _currentState;
    _currentState = newState;
    OnStateChanged.Fire();
}

void StateBrain::UpdateState() {
    if (_currentState) _currentState->Execute();
}

void StateBrain::FixedUpdateState() {
    if (_currentState) _currentState->FixedExecute();
}

void StateBrain::LateUpdateState() {
    if (_currentState) _currentState->LateExecute();
}

// The state stays current, so a later UpdateState enters it again.
void StateBrain::ExitState() {
    if (_currentState) _currentState->Exit();
}

void StateBrain::Retire() {
    for (auto& state : _states) state->Retire();
}

}  // namespace Ostrale::Core::States

#pragma once

#include <memory>
#include <vector>

#include "core/states/State.h"

namespace Ostrale::Core::States {

// The game's state machine: holds the current state and switches between the six. Setting a
// state only exits the old one; the new one is entered by its first Execute, that is at the
// next frame tick the game brain forwards. No transition is refused, not even to the state
// that is already current.
class StateBrain {
public:
    // Creates the six states; each becomes its class's Instance unless one already exists.
    StateBrain();
    StateBrain(const StateBrain&) = delete;
    StateBrain& operator=(const StateBrain&) = delete;
    ~StateBrain();

    void SetState(State* newState);
    void UpdateState();
    void FixedUpdateState();
    void LateUpdateState();
    void ExitState();
    void EnterState() {}

    State* previousState() const { return _previousState; }
    State* currentState() const { return _currentState; }
    const std::vector<std::unique_ptr<State>>& states() const { return _states; }
    // Gives up the Instance slots of this machine's states (see StateInstances).
    void Retire();

    // Fired after every change.
    StateHandler OnStateChanged;

private:
    State* _previousState = nullptr;
    State* _currentState = nullptr;
    std::vector<std::unique_ptr<State>> _states;  // main menu, gameplay, pause, cut scene, success, failed
};

}  // namespace Ostrale::Core::States

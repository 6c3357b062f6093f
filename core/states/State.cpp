/*
 * Turns ticks, entry and exit into events through pointers that Bind must have set first, since
 * they start null and are followed without a check.
 */
#include "core/states/State.h"

namespace Ostrale::Core::States {

void State::BeforeEnter() { events_.beforeEntered->Fire(); }

void State::Enter() {
    isStateEntered = true;
    BeforeEnter();
    OnEntering();
    events_.entered->Fire();
}

void State::FixedExecute() { events_.fixedExecuted->Fire(); }

void State::Execute() {
    if (!isStateEntered) Enter();
    events_.executed->Fire();
}

void State::LateExecute() { events_.lateExecuted->Fire(); }

void State::Exit() {
    OnExiting();
    isStateEntered = false;
    events_.exited->Fire();
}

}  // namespace Ostrale::Core::States

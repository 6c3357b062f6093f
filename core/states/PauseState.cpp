#include "core/states/PauseState.h"

#include "core/states/StateInstances.h"
#include "engine/Engine.h"

namespace Ostrale::Core::States {

PauseState::PauseState() {
    Bind({&Pause_OnBeforeEntered, &Pause_OnEntered, &Pause_OnExited, &Pause_OnFixedExecuted, &Pause_OnExecuted,
          &Pause_OnLateExecuted});
    StateInstances<PauseState>::Add(this);
}

PauseState::~PauseState() { StateInstances<PauseState>::Remove(this); }

PauseState* PauseState::Instance() { return StateInstances<PauseState>::Current(); }

// Pausing stops game time, and with it physics ticks, routines and tweens; frame and late
// ticks keep coming, so the pause panel stays responsive.
void PauseState::OnEntering() { engine::Engine::Current().time().SetTimeScale(0.0f); }

// Whatever state comes next finds time running again before its own events.
void PauseState::OnExiting() {
    engine::Engine& engine = engine::Engine::Current();
    engine.log().Info("Pause Exit");
    engine.time().SetTimeScale(1.0f);
}

}  // namespace Ostrale::Core::States

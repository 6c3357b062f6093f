#pragma once

#include "core/Singleton.h"
#include "core/states/StateBrain.h"

namespace Ostrale::Core {

// Keeps the game running inside the gameplay scene: owns the state machine and forwards the
// engine's ticks to the current state, brings the services up at creation, enters the main
// menu on its first frame, reports level results to analytics and saves the preferences store
// on focus changes and on quit.
class GameBrain : public Helpers::Singleton<GameBrain> {
public:
    void SetState(States::State* newState) { _stateBrain.SetState(newState); }
    void SuccessLevel();
    void FailLevel();

    States::StateBrain& stateBrain() { return _stateBrain; }

    void OnCreate() override;
    void OnFirstFrame() override;
    void OnFrame() override { _stateBrain.UpdateState(); }
    void OnPhysicsTick() override { _stateBrain.FixedUpdateState(); }
    void OnLateTick() override { _stateBrain.LateUpdateState(); }
    void OnFocus(bool hasFocus) override;
    void OnQuit() override;
    void OnDestroyed() override;

private:
    void StartUp();
    void ReportProgression(bool success);

    // Made with the brain itself, while its scene is still being built, so that every
    // behaviour's creation callback finds the states to subscribe to.
    States::StateBrain _stateBrain;
};

}  // namespace Ostrale::Core

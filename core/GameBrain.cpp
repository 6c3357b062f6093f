#include "core/GameBrain.h"

#include <string>

#include "core/PrefsBrain.h"
#include "core/level/LevelBrain.h"
#include "core/states/LevelFailedState.h"
#include "core/states/LevelSuccessState.h"
#include "core/states/MainMenuState.h"
#include "engine/Engine.h"
#include "engine/TypeRegistry.h"
#include "engine/services/AnalyticsService.h"
#include "engine/services/SocialService.h"
#include "services/PoolBrain.h"
#include "services/SoundBrain.h"

namespace Ostrale::Core {

void GameBrain::OnCreate() { StartUp(); }

// The services are reached through their Instance, which searches the scene, so this order
// holds whatever order the engine creates the scene's behaviours in. A missing service stops
// the sequence at its step with an error naming it.
void GameBrain::StartUp() {
    Sounds::SoundBrain::Require().InitializeBrain();
    Pool::PoolBrain::Require().InitializeBrain();
    Level::LevelBrain::Require().InitializeBrain();
    engine().System<engine::SocialService>().Initialize();
    engine().System<engine::AnalyticsService>().Initialize();
}

void GameBrain::OnFirstFrame() { SetState(States::MainMenuState::Instance()); }

void GameBrain::SuccessLevel() {
    ReportProgression(true);
    SetState(States::LevelSuccessState::Instance());
}

void GameBrain::FailLevel() {
    ReportProgression(false);
    SetState(States::LevelFailedState::Instance());
}

void GameBrain::ReportProgression(bool success) {
    const int number = PrefsBrain::Require().LevelNumber();
    engine().System<engine::AnalyticsService>().ProgressionEvent(
        success ? engine::ProgressionStatus::Complete : engine::ProgressionStatus::Fail,
        "Level_" + std::to_string(number));
}

void GameBrain::OnFocus(bool) { engine().preferences().Save(); }

void GameBrain::OnQuit() { engine().preferences().Save(); }

// The scene is going away; a gameplay scene loaded after it brings a brain whose states must
// become the instances before its behaviours subscribe.
void GameBrain::OnDestroyed() { _stateBrain.Retire(); }

}  // namespace Ostrale::Core

ENGINE_REFLECT(Ostrale::Core::GameBrain, "GameBrain") {
    using Ostrale::Core::GameBrain;
    type.Operation("SuccessLevel", &GameBrain::SuccessLevel).Operation("FailLevel", &GameBrain::FailLevel);
}

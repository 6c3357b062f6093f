#include "gameplay/GameFeedback.h"

#include "core/states/LevelFailedState.h"
#include "core/states/LevelSuccessState.h"
#include "engine/Engine.h"
#include "engine/SceneObject.h"
#include "engine/TypeRegistry.h"
#include "engine/services/Haptics.h"
#include "services/SoundBrain.h"

using Ostrale::Core::Sounds::Enum_Sounds;
using Ostrale::Core::Sounds::SoundBrain;
using Ostrale::Core::States::LevelFailedState;
using Ostrale::Core::States::LevelSuccessState;

bool GameFeedback::IsGoodGate(const engine::SceneObject& gate, int value) {
    if (gate.CompareTag("Number")) return value > 0;
    if (gate.CompareTag("Multiplication")) return value > 1;
    return false;  // a division never makes the number larger
}

void GameFeedback::OnCreate() {
    if (auto* success = LevelSuccessState::Instance()) success->LevelSuccess_OnEntered.Add(this, &GameFeedback::OnWin);
    if (auto* failed = LevelFailedState::Instance()) failed->LevelFailed_OnEntered.Add(this, &GameFeedback::OnLose);
}

void GameFeedback::OnDestroyed() {
    if (auto* success = LevelSuccessState::Instance()) success->LevelSuccess_OnEntered.Remove(this, &GameFeedback::OnWin);
    if (auto* failed = LevelFailedState::Instance()) failed->LevelFailed_OnEntered.Remove(this, &GameFeedback::OnLose);
}

void GameFeedback::OnGate(const engine::SceneObject&, int before, int after) {
    Play(after > before ? Enum_Sounds::GateGood : Enum_Sounds::GateBad);
}

void GameFeedback::OnObstacleHit(const engine::SceneObject&) {
    Play(Enum_Sounds::Hit);
    Vibrate(hitVibration);
}

void GameFeedback::OnPunch() { Play(Enum_Sounds::Punch); }

void GameFeedback::OnKick() {
    Play(Enum_Sounds::Kick);
    Vibrate(hitVibration);
}

void GameFeedback::OnPlayerHit() {
    Play(Enum_Sounds::Hit);
    Vibrate(hitVibration);
}

void GameFeedback::OnCoins() { Play(Enum_Sounds::Coin); }

void GameFeedback::OnWin() {
    Play(Enum_Sounds::Win);
    Vibrate(winVibration);
}

void GameFeedback::OnLose() { Play(Enum_Sounds::Lose); }

void GameFeedback::Play(Enum_Sounds sound) {
    if (SoundBrain* sounds = SoundBrain::Instance()) sounds->PlaySound(sound);
}

void GameFeedback::Vibrate(int milliseconds) { engine().Service<engine::Haptics>().Vibrate(milliseconds); }

void GameFeedback::Reflect(engine::TypeBuilder<GameFeedback>& type) {
    type.Field("hitVibration", &GameFeedback::hitVibration).Field("winVibration", &GameFeedback::winVibration);
}

ENGINE_REFLECT(GameFeedback, "GameFeedback") { GameFeedback::Reflect(type); }

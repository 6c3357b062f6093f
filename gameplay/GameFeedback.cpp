#include "gameplay/GameFeedback.h"

#include <algorithm>
#include <array>

#include "core/states/LevelFailedState.h"
#include "core/states/LevelSuccessState.h"
#include "engine/Engine.h"
#include "engine/SceneObject.h"
#include "engine/TypeRegistry.h"
#include "engine/camera/CameraNoise.h"
#include "engine/particles/ParticleEmitter.h"
#include "engine/services/Haptics.h"
#include "engine/tween/TweenSystem.h"
#include "engine/render/WorldText.h"
#include "gameplay/BlockParticle.h"
#include "fight/EnemiesScript.h"
#include "gameplay/CharacterScript.h"
#include "ui/UpgradeManager.h"
#include "gameplay/GateLabel.h"
#include "gameplay/NumberScript.h"
#include "services/SoundBrain.h"

using Ostrale::Core::Sounds::Enum_Sounds;
using Ostrale::Core::Sounds::SoundBrain;
using Ostrale::Core::States::LevelFailedState;
using Ostrale::Core::States::LevelSuccessState;

namespace {

// Starts the one-shot effect a template carries as a child named `effect`; a template without
// it simply shows nothing there.
void PlayEffect(const engine::SceneObject& owner, const char* effect) {
    if (engine::SceneObject* child = owner.FindChild(effect))
        if (auto* emitter = child->FindComponent<engine::ParticleEmitter>()) emitter->Play();
}

}  // namespace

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

void GameFeedback::OnGate(const engine::SceneObject& gate, int before, int after) {
    Play(after > before ? Enum_Sounds::GateGood : Enum_Sounds::GateBad);
    Bounce();
    CharacterScript* player = CharacterScript::Instance();
    if (!player) return;
    // The burst takes the gate's colour; the floating text says what the gate did to the number.
    const GateLabel* label = gate.FindComponent<GateLabel>();
    const NumberScript* value = gate.FindComponent<NumberScript>();
    const bool good = value && IsGoodGate(gate, value->myNumber);
    if (engine::SceneObject* burst = player->object().FindChild("GateBurst"))
        if (auto* emitter = burst->FindComponent<engine::ParticleEmitter>()) {
            if (label) emitter->startColor = good ? label->goodColor : label->badColor;
            emitter->Play();
        }
    const long long change = static_cast<long long>(after) - before;
    FloatText(player->object(), (change < 0 ? "-" : "+") + std::to_string(change < 0 ? -change : change),
              change > 0 ? riseColor : fallColor);
}

void GameFeedback::FloatText(engine::SceneObject& player, const std::string& text, const glm::vec4& color) {
    engine::SceneObject* floating = player.FindChild("GateText");
    auto* world = floating ? floating->FindComponent<engine::WorldText>() : nullptr;
    if (!world) return;
    world->text = text;
    world->color = color;
    engine::TweenSystem& tweens = engine::Tweens(engine());
    tweens.FinishAll(*floating);
    floating->SetLocalPosition(floatFrom);
    floating->SetLocalScale(glm::vec3(1.0f));
    tweens.NewSequence(*floating)
        .Then(tweens.MoveLocalTo(*floating, floatFrom + glm::vec3(0.0f, floatRise, 0.0f), floatSeconds * 0.7f))
        .Then(tweens.ScaleLocalTo(*floating, glm::vec3(0.0f), floatSeconds * 0.3f));
}

void GameFeedback::OnObstacleHit(const engine::SceneObject&) {
    Play(Enum_Sounds::Hit);
    HitBurst();
    Vibrate(hitVibration);
    Bounce();
    Shake();
}

// A shove costs nothing, so it knocks and squashes the number but neither shakes the camera
// nor vibrates as a hit does; silent, it felt like the game taking the steering away.
void GameFeedback::OnBarrierBump() {
    Play(Enum_Sounds::Bump);
    Bounce();
}

void GameFeedback::OnKnockOut(const engine::SceneObject& boss) {
    for (const char* effect : {"Trail", "CoinBurst"}) PlayEffect(boss, effect);
    if (engine::SceneObject* camera = boss.FindChild("KnockOutCamera")) camera->SetActive(true);
}

// The digits sit under a "Bounce" object of the player's body, which only this squashes: the
// body's own scale belongs to the number's size. The longer the number, the less it widens: a
// four-digit one, nearly as wide as the screen in the side lanes, only squashes down (spread
// by the whole squash, its ends reached past the screen's sides).
void GameFeedback::Bounce() {
    CharacterScript* player = CharacterScript::Instance();
    engine::SceneObject* body = player ? player->childCharacter.Get() : nullptr;
    engine::SceneObject* bounce = body ? body->FindChild("Bounce") : nullptr;
    if (!bounce) return;
    std::array<int, DigitRows::kRows> digits{};
    const int count = std::clamp(DigitRows::UnitsFirst(player->Number(), digits), 1, DigitRows::kRows);
    glm::vec3 squash = bounceSquash;
    squash.x = 1.0f + (squash.x - 1.0f) * static_cast<float>(DigitRows::kRows - count) / (DigitRows::kRows - 1);
    engine::TweenSystem& tweens = engine::Tweens(engine());
    bounce->SetLocalScale(glm::vec3(1.0f));
    tweens.NewSequence(*bounce)
        .Then(tweens.ScaleLocalTo(*bounce, squash, bounceSeconds * 0.35f).WithEase(engine::Ease::OutQuad))
        .Then(tweens.ScaleLocalTo(*bounce, glm::vec3(1.0f), bounceSeconds * 0.65f).WithEase(engine::Ease::OutCubic));
}

// The run camera carries a noise at no amplitude; a hit turns it up and lets it die away.
void GameFeedback::Shake() {
    CharacterScript* player = CharacterScript::Instance();
    engine::SceneObject* camera = player ? player->camera1.Get() : nullptr;
    auto* noise = camera ? camera->FindComponent<engine::CameraNoise>() : nullptr;
    if (!noise) return;
    noise->amplitudeGain = 1.0f;
    engine::Tweens(engine()).ValueTo(*noise, noise->amplitudeGain, 0.0f, shakeSeconds).WithEase(engine::Ease::OutQuad);
}

// The blow lands on the boss's front, so the sparks fly from there; the boss template decides
// what they look like.
void GameFeedback::BlowBurst(const char* effect) {
    CharacterScript* player = CharacterScript::Instance();
    if (EnemiesScript* boss = player ? player->enemiesScript.Get() : nullptr) PlayEffect(boss->object(), effect);
}

// Whatever hits the player (an obstacle, the boss's glove) throws red sparks off its front;
// the player template decides what they look like.
void GameFeedback::HitBurst() {
    if (CharacterScript* player = CharacterScript::Instance()) PlayEffect(player->object(), "HitBurst");
}

void GameFeedback::OnPunch() {
    Play(Enum_Sounds::Punch);
    BlowBurst("PunchBurst");
}

void GameFeedback::OnKick() {
    Play(Enum_Sounds::Kick);
    BlowBurst("KickBurst");
    Vibrate(hitVibration);
}

void GameFeedback::OnPlayerHit() {
    Play(Enum_Sounds::Hit);
    HitBurst();
    Vibrate(hitVibration);
}

void GameFeedback::OnCoins() { Play(Enum_Sounds::Coin); }

// The coins leave the balance, which has just dropped, for the card bought; started at the
// price, they bloomed over it for a while and read as the price being paid again.
void GameFeedback::OnPurchase(const engine::SceneObject& price) {
    OnCoins();
    UpgradeManager* upgrades = UpgradeManager::Instance();
    if (!upgrades || !upgrades->purchaseCoinParticle || !upgrades->gameCanvas || !upgrades->coinText) return;
    engine::SceneObject& copy =
        engine().scene().Instantiate(*upgrades->purchaseCoinParticle, upgrades->gameCanvas.Get());
    copy.SetPosition(upgrades->coinText->object().position());
    if (BlockParticle* block = copy.FindComponent<BlockParticle>()) block->SetBlock(price, 0.0f);
    upgrades->PrepareCoinParticle();
}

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
    ENGINE_FIELDS(type, hitVibration, winVibration, bounceSeconds, bounceSquash, shakeSeconds, floatFrom,
                  floatRise, floatSeconds, riseColor, fallColor);
}

ENGINE_REFLECT(GameFeedback, "GameFeedback") { GameFeedback::Reflect(type); }

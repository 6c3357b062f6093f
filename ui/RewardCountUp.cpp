/*
 * Works out the win's reward when the success state is entered, then lets a tween carry shown_
 * from 0 up to it, rewriting the text at each step. The amount is computed here anew and no
 * balance is touched.
 */
#include "ui/RewardCountUp.h"

#include <cmath>
#include <string>

#include "core/states/LevelSuccessState.h"
#include "engine/Engine.h"
#include "engine/TypeRegistry.h"
#include "engine/tween/TweenSystem.h"
#include "gameplay/CharacterScript.h"
#include "gameplay/GameFeedback.h"
#include "ui/CoinArithmetic.h"
#include "ui/UpgradeManager.h"

namespace Ostrale::Core::UI {

void RewardCountUp::OnCreate() {
    if (auto* success = States::LevelSuccessState::Instance()) {
        success->LevelSuccess_OnEntered.Add(this, &RewardCountUp::OnSuccess);
        subscribed_ = true;
    }
}

void RewardCountUp::OnDestroyed() {
    // Without a success state at creation nothing was subscribed, so there is nothing to remove.
    if (!subscribed_) return;
    subscribed_ = false;
    if (auto* success = States::LevelSuccessState::Instance())
        success->LevelSuccess_OnEntered.Remove(this, &RewardCountUp::OnSuccess);
}

void RewardCountUp::OnSuccess() {
    const UpgradeManager* upgrades = UpgradeManager::Instance();
    const CharacterScript* player = CharacterScript::Instance();
    // A kick power of 1.5 and a number of 7 give 10.5, cut to 10. If either object is absent the
    // count stays at +0.
    reward_ = upgrades && player ? CoinArithmetic::Reward(upgrades->kickPower, player->Number()) : 0;
    shown_ = 0.0f;
    Show(0.0f);
    for (const engine::OperationCall& call : onCountStart)
        engine::Guard(engine(), "reward count-up", [&] { call.Invoke(); });
    engine::Tweens(engine())
        .ValueTo(*this, shown_, static_cast<float>(reward_), duration)
        .OnProgress([this] { Show(shown_); })
        .OnFinish([this] {
            // Writes the whole reward at the end, since flooring a last step just under it would
            // show one coin less.
            Show(static_cast<float>(reward_));
            if (GameFeedback* feedback = GameFeedback::Instance()) feedback->OnCoins();
        });
}

void RewardCountUp::Show(float value) {
    if (rewardText) rewardText->text = "+" + std::to_string(static_cast<int>(std::floor(value)));
}

void RewardCountUp::Reflect(engine::TypeBuilder<RewardCountUp>& type) {
    ENGINE_FIELDS(type, rewardText, duration, onCountStart);
}

}  // namespace Ostrale::Core::UI

ENGINE_REFLECT(Ostrale::Core::UI::RewardCountUp, "RewardCountUp") { Ostrale::Core::UI::RewardCountUp::Reflect(type); }

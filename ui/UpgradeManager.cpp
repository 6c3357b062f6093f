/*
 * Runs the coin economy: two upgrades bought with coins, the reward for a win, and the delayed
 * report of a win or loss to the game brain. LoadSavedState fills the fields from the preferences
 * store, and from then on the fields are the working copy: a purchase changes them first, then the
 * texts, then the store. Coin sums go through CoinArithmetic, so they stop at the int range
 * instead of wrapping. A win fixes its reward at once but pays it after a wait, just before the
 * game brain is told.
 */
#include "ui/UpgradeManager.h"

#include <cmath>
#include <limits>
#include <string>

#include "core/GameBrain.h"
#include "core/PrefsBrain.h"
#include "core/level/LevelBrain.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/TypeRegistry.h"
#include "engine/input/Input.h"
#include "engine/particles/ParticleEmitter.h"
#include "engine/render/SceneLook.h"
#include "engine/tween/TweenSystem.h"
#include "gameplay/BlockParticle.h"
#include "gameplay/CharacterScript.h"
#include "gameplay/GameFeedback.h"
#include "gameplay/NumberScript.h"
#include "ui/CoinArithmetic.h"

namespace {

// Prices grow by a fixed step with each purchase, not by a factor: a start number costing 10 costs
// 15 next, then 20.
constexpr int kStartNumberPriceStep = 5;
constexpr int kKickPowerPriceStep = 10;
// Added to the multiplier of the win reward, so at number 10 one purchase is worth about 2 more
// coins per win.
constexpr float kKickPowerStep = 0.2f;
constexpr float kKickLengthStep = 7.5f;
constexpr float kFailReportDelay = 2.5f;
constexpr float kWinReportDelay = 3.0f;
// The win panel's balance is drawn left-aligned from its text's pivot: the coins burst from
// about the middle of a three-digit figure, not from the COINS label to its left.
constexpr float kCoinParticleOffsetX = 45.0f;

// A text the designer left unset is skipped: a missing label must not keep a won or lost
// level from being reported.
void Write(const engine::Handle<engine::Text>& text, const std::string& value) {
    if (text) text->text = value;
}

// Forwards to the string overload, so the check for an unset text lives in one place.
void Write(const engine::Handle<engine::Text>& text, int value) { Write(text, std::to_string(value)); }

// The effect is optional: with no player, or no emitter on it, the purchase still goes through.
void PlayUpgradeEffect(CharacterScript* player) {
    if (player && player->upgradeParicle) player->upgradeParicle->Play();
}

}  // namespace

void UpgradeManager::OnCreate() {
    engine::Clock& clock = engine().time();
    clock.vSyncCount = 0;
    clock.targetFrameRate = 30;
    engine().System<engine::Input>().SetMultiTouch(false);
    PrepareCoinParticle();
    // Preparation is repeated for each initialized level, besides the call above that covers the
    // time before the first such event.
    if (auto* level = Ostrale::Core::Level::LevelBrain::Instance())
        level->OnLevelInitialized.Add(this, &UpgradeManager::PrepareCoinParticle);
}

// Removal must name the same object and method as the Add in OnCreate. The level brain may already
// be gone here, hence the null check.
void UpgradeManager::OnDestroyed() {
    if (auto* level = Ostrale::Core::Level::LevelBrain::Instance())
        level->OnLevelInitialized.Remove(this, &UpgradeManager::PrepareCoinParticle);
}

// Both particles are prepared under the canvas, so without one there is nothing to do; either
// particle may be unset on its own.
void UpgradeManager::PrepareCoinParticle() {
    if (!gameCanvas) return;
    if (coinParticle) engine().scene().Prepare(*coinParticle, 1, gameCanvas.Get());
    if (purchaseCoinParticle) engine().scene().Prepare(*purchaseCoinParticle, 1, gameCanvas.Get());
}

// A save damaged by hand or by another program can hold a value of another kind than the game
// writes, or one no purchase leads to: a start number below 1, a kick power not above 0 (a
// negative one took coins away at every win). It is played as a fresh game's value, with a
// warning naming the key; the file keeps it until a purchase writes the key again.
void UpgradeManager::WarnDamaged(const char* key, const char* expected) const {
    engine().log().Warning(std::string("UpgradeManager: the saved '") + key + "' is not " + expected +
                           "; playing a fresh game's value instead");
}

// Fills the fields and the player's number only; the texts keep their old values until
// SetStarNumberText and SetKickPowerText run.
void UpgradeManager::LoadSavedState(NumberScript& playerNumber) {
    engine::PreferencesStore& prefs = engine().preferences();
    myCoin = prefs.HasKey(KEY_MYCOIN) ? prefs.GetInt(KEY_MYCOIN) : kDefaultCoin;
    if (prefs.HasKey(KEY_STARTNUMBER)) {
        // The fallback lies below 1 on purpose: if the store hands it back, the range check below
        // treats it as damage.
        startNumber = prefs.GetInt(KEY_STARTNUMBER, std::numeric_limits<int>::min());
        if (startNumber < 1) {
            WarnDamaged(KEY_STARTNUMBER, "a whole number from 1 up");
            startNumber = kDefaultStartNumber;
        }
        startNumberCoin = prefs.GetInt(KEY_STARTNUMBERCOIN, 0);
    } else {
        // The start number's key decides for the pair: without it the price is also the default,
        // whatever the store holds under the price key.
        startNumber = kDefaultStartNumber;
        startNumberCoin = kDefaultStartNumberCoin;
    }
    // Comes after the repair above, so the player never receives a number below 1 from the save.
    playerNumber.myNumber = startNumber;
    if (prefs.HasKey(KEY_KICKPOWER)) {
        kickPower = prefs.GetFloat(KEY_KICKPOWER, std::numeric_limits<float>::quiet_NaN());
        // Written as a negation because every comparison with NaN is false: NaN > 0 fails, so NaN
        // lands here together with zero and negatives. The finite check adds positive infinity.
        if (!(kickPower > 0.0f) || !std::isfinite(kickPower)) {
            WarnDamaged(KEY_KICKPOWER, "a number above 0");
            kickPower = kDefaultKickPower;
        }
        kickPowerCoin = prefs.GetInt(KEY_KICKPOWERCOIN, 0);
        kickLength = prefs.GetFloat(KEY_KICKLENGTH, 0.0f);
    } else {
        kickLength = kDefaultKickLength;
        kickPower = kDefaultKickPower;
        kickPowerCoin = kDefaultKickPowerCoin;
    }
}

void UpgradeManager::SetSkyBoxMaterials() {
    // CycleIndex divides by the list's size, so an empty list has to leave before it.
    if (skyBoxMat.empty()) {
        engine().log().Warning("UpgradeManager: skyBoxMat is empty; the skybox is left as it is");
        return;
    }
    const int levelNumber = Ostrale::Core::PrefsBrain::Require().LevelNumber();
    // The skyboxes repeat with the level number: with 3 materials, level 7 takes index 1 and level
    // 9 index 0.
    const std::size_t index = CoinArithmetic::CycleIndex(levelNumber, skyBoxMat.size());
    engine().System<engine::SceneLook>().SetSkybox(skyBoxMat[index]);
}

void UpgradeManager::SetStarNumberText() {
    Write(coinText, myCoin);
    Write(startNumberText, startNumber);
    // At the largest int the sum saturates, so the next number then reads the same as the current
    // one.
    Write(nextStartNumberText, CoinArithmetic::Add(startNumber, 1));
    Write(startNumberCoinText, startNumberCoin);
}

void UpgradeManager::SetKickPowerText() {
    Write(coinText, myCoin);
    Write(kickPowerText, "x" + CoinArithmetic::OneDecimal(kickPower));
    Write(nextKickPowerText, "x" + CoinArithmetic::OneDecimal(kickPower + kKickPowerStep));
    Write(kickPowerCoinText, kickPowerCoin);
}

// No coins change on a loss; after the wait the balance text is refreshed before the game brain is
// told.
void UpgradeManager::GetFailLevel() {
    engine::Tweens(engine()).NewSequence(*this).ThenWait(kFailReportDelay).ThenCall([this] {
        Write(coinText, myCoin);
        Ostrale::Core::GameBrain::Require().FailLevel();
    });
}

void UpgradeManager::CalculateStartNumber() {
    // A balance equal to the price is enough and leaves 0 coins.
    if (myCoin < startNumberCoin) return;
    CharacterScript* player = CharacterScript::Instance();
    PlayUpgradeEffect(player);
    // The old price must be paid before it is raised: 20 coins at a price of 15 leave 5, and the
    // next price is 20.
    myCoin = CoinArithmetic::Subtract(myCoin, startNumberCoin);
    startNumberCoin = CoinArithmetic::Add(startNumberCoin, kStartNumberPriceStep);
    Write(startNumberCoinText, startNumberCoin);
    startNumber = CoinArithmetic::Add(startNumber, 1);
    if (numberScript) numberScript->myNumber = startNumber;
    SetStarNumberText();
    engine::PreferencesStore& prefs = engine().preferences();
    prefs.SetInt(KEY_STARTNUMBER, startNumber);
    prefs.SetInt(KEY_STARTNUMBERCOIN, startNumberCoin);
    prefs.SetInt(KEY_MYCOIN, myCoin);
    // Saved once after all three keys are set, so the number, its price and the balance reach the
    // save together.
    prefs.Save();
    // Runs after numberScript has received the new number, so the check can see the purchased
    // value.
    if (player) player->CheckMyNumber();
    // The price label is what the feedback is played on, so both it and the feedback object must
    // exist.
    if (GameFeedback* feedback = GameFeedback::Instance(); feedback && startNumberCoinText)
        feedback->OnPurchase(startNumberCoinText->object());
}

// The values reach disk with the store's next save (focus change or quit at the latest).
void UpgradeManager::CalculateKickPower() {
    if (myCoin < kickPowerCoin) return;
    PlayUpgradeEffect(CharacterScript::Instance());
    // Length and power rise together in one purchase under a single price.
    kickLength += kKickLengthStep;
    myCoin = CoinArithmetic::Subtract(myCoin, kickPowerCoin);
    kickPowerCoin = CoinArithmetic::Add(kickPowerCoin, kKickPowerPriceStep);
    kickPower += kKickPowerStep;
    Write(kickPowerCoinText, kickPowerCoin);
    SetKickPowerText();
    engine::PreferencesStore& prefs = engine().preferences();
    prefs.SetFloat(KEY_KICKLENGTH, kickLength);
    prefs.SetFloat(KEY_KICKPOWER, kickPower);
    prefs.SetInt(KEY_KICKPOWERCOIN, kickPowerCoin);
    prefs.SetInt(KEY_MYCOIN, myCoin);
    if (GameFeedback* feedback = GameFeedback::Instance(); feedback && kickPowerCoinText)
        feedback->OnPurchase(kickPowerCoinText->object());
}

// The reward is fixed at the kick; the balance and both coin texts change only when the game
// brain hears of the win, so the win panel shows the new balance, not the reward.
void UpgradeManager::GetWinLevel() {
    CharacterScript& player = CharacterScript::Require();
    Write(winPanelStartNumber, player.endNumberValue);
    Write(winPanelKickPower, "x" + CoinArithmetic::OneDecimal(kickPower));
    // Truncated toward zero: a kick power of 1.4 with number 12 gives 16.8 and pays 16 coins.
    const int comingCoin = CoinArithmetic::Reward(kickPower, player.Number());
    // The reward is captured by value, so later changes to the player or the kick power cannot
    // alter it, while the balance is read when the wait ends.
    engine::Tweens(engine()).NewSequence(*this).ThenWait(kWinReportDelay).ThenCall([this, comingCoin] {
        myCoin = CoinArithmetic::Add(myCoin, comingCoin);
        // Stored before SuccessLevel, so whatever reacts to the win already finds the new balance
        // in the preferences.
        engine().preferences().SetInt(KEY_MYCOIN, myCoin);
        Write(coinText, myCoin);
        Write(winPanelCoinText, myCoin);
        Ostrale::Core::GameBrain::Require().SuccessLevel();
    });
}

// Unlike the text writes, missing references throw here, because the copy needs a parent, a
// starting point and a target. The field checks come before Instantiate, so a failed one leaves no
// copy in the scene.
void UpgradeManager::GetCoinParticle() {
    if (!coinParticle) throw std::runtime_error("UpgradeManager: coinParticle is not set");
    if (!gameCanvas) throw std::runtime_error("UpgradeManager: gameCanvas is not set");
    if (!winPanelCoinText || !coinText)
        throw std::runtime_error("UpgradeManager: winPanelCoinText and coinText must be set for coin particles");
    engine::SceneObject& copy = engine().scene().Instantiate(*coinParticle, gameCanvas.Get());
    glm::vec3 start = winPanelCoinText->object().position();
    start.x += kCoinParticleOffsetX;
    copy.SetPosition(start);
    BlockParticle* block = copy.FindComponent<BlockParticle>();
    if (!block) throw std::runtime_error("UpgradeManager: coinParticle has no BlockParticle on its root");
    block->SetBlock(coinText->object(), 0.0f);
}

// Wiring reaches the operations by these strings, so a renamed method should keep its string.
// purchaseCoinParticle is left out of Require, which matches the null check in
// PrepareCoinParticle.
void UpgradeManager::Reflect(engine::TypeBuilder<UpgradeManager>& type) {
    ENGINE_FIELDS(type, startNumberText, nextStartNumberText, startNumberCoinText, kickPowerText,
                  kickPowerCoinText, nextKickPowerText, coinText, winPanelCoinText, winPanelKickPower,
                  winPanelStartNumber, myCoin, startNumber, startNumberCoin, kickPowerCoin, kickPower,
                  numberScript, bossFightUI, tapBar, playerHealthBar, enemyHealthBar, kickLength, skyBoxMat,
                  coinParticle, purchaseCoinParticle, gameCanvas)
        .Require("coinParticle", "gameCanvas")
        .Operation("SetSkyBoxMaterials", &UpgradeManager::SetSkyBoxMaterials)
        .Operation("SetStarNumberText", &UpgradeManager::SetStarNumberText)
        .Operation("SetKickPowerText", &UpgradeManager::SetKickPowerText)
        .Operation("GetFailLevel", &UpgradeManager::GetFailLevel)
        .Operation("CalculateStartNumber", &UpgradeManager::CalculateStartNumber)
        .Operation("CalculateKickPower", &UpgradeManager::CalculateKickPower)
        .Operation("GetWinLevel", &UpgradeManager::GetWinLevel)
        .Operation("GetCoinParticle", &UpgradeManager::GetCoinParticle);
}

ENGINE_REFLECT(UpgradeManager, "UpgradeManager") { UpgradeManager::Reflect(type); }

/*
 * Runs the boss's side of the final fight. HitTimer waits for an opening and starts the punch
 * animation, and OnAttack applies the blow to the player. TakeHit lowers the boss's number and,
 * once the player has no punches left, runs the knock-out: a tween sequence that reports the win
 * on the way and ends in particles. The number itself lives in the NumberScript, and CheckMyNumber
 * must follow each change to bring digits and gloves up to date.
 */
#include "fight/EnemiesScript.h"

#include <array>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "engine/Engine.h"
#include "engine/TypeRegistry.h"
#include "engine/animation/AnimationController.h"
#include "engine/tween/TweenSystem.h"
#include "gameplay/CharacterScript.h"
#include "gameplay/GameFeedback.h"
#include "gameplay/NumberScript.h"
#include "ui/UpgradeManager.h"

namespace {

// Each blow takes this fixed share off the health bar, whatever percentCount is: three blows lower
// the fill by 0.51.
constexpr float kHealthStep = 0.17f;

// Rounds halves to the even neighbour. A quotient that is not a number or infinite (a punch
// budget of 0) gives 0, and one beyond the int range saturates, where a plain conversion
// would be undefined.
int RoundToInt(float value) {
    if (!std::isfinite(value)) return 0;
    const float rounded = std::nearbyint(value);
    // The limit is 2^31 because a float cannot hold INT_MAX exactly. 2^31 itself is already too
    // large, hence >=, while -2^31 is a valid int, hence < below.
    if (rounded >= 2147483648.0f) return std::numeric_limits<int>::max();
    if (rounded < -2147483648.0f) return std::numeric_limits<int>::min();
    return static_cast<int>(rounded);
}

// Blows take the enemy's number down to the int range's end and no further (a negative share
// would otherwise overflow upwards).
int SaturatingSubtract(int a, int b) {
    int result = 0;
    if (!__builtin_sub_overflow(a, b, &result)) return result;
    // The sign of b tells which end was passed: subtracting a positive number can only overflow
    // downwards, a negative one only upwards.
    return b > 0 ? std::numeric_limits<int>::min() : std::numeric_limits<int>::max();
}

}  // namespace

void EnemiesScript::OnCreate() {
    _numberScript = object().FindComponent<NumberScript>();
    _gloveRest.clear();
    // An empty handle still gets an entry, so that index i means the same glove in both lists. The
    // places are read here, before PlaceGloves first moves anything.
    for (const auto& glove : gloveList) _gloveRest.push_back(glove ? glove->localPosition() : glm::vec3(0.0f));
}

void EnemiesScript::OnFirstFrame() {
    if (!_numberScript) throw std::runtime_error("[EnemiesScript] No NumberScript on " + object().Path());
    _firstNumber = enemiesNumber();
    CheckMyNumber();
    const int punchCount = characterScript ? characterScript->punchCount : 0;
    // The share is fixed from the undamaged number: 100 with 3 punches gives 33 a blow. Without a
    // player the divisor is 0 and so is the share.
    percentCount = RoundToInt(static_cast<float>(enemiesNumber()) / static_cast<float>(punchCount));
}

void EnemiesScript::OnFightStart() {
    TriggerAnim("isBegin");
    StartRoutine(HitTimer());
}

void EnemiesScript::Attack() {
    StartRoutine(HitTimer());
}

engine::Routine EnemiesScript::HitTimer() {
    co_await engine::WaitSeconds{0.5f};
    canAttack = true;
    // Looks again every attackTime seconds until it has struck once or either number is down to 0.
    // A missing player counts as 0 and ends the routine as well.
    while (enemiesNumber() > 0 && characternumber() > 0) {
        co_await engine::WaitSeconds{attackTime};
        // Fetched anew after each wait, since the player may have gone while the routine was
        // suspended.
        const CharacterScript* player = characterScript.Get();
        if (player && player->_isFinish && canAttack && !player->CanAttack()) {
            AttackTheNumber();
            co_return;
        }
    }
}

void EnemiesScript::AttackTheNumber() {
    if (characterScript) characterScript->SetCanAttack(false);
    TriggerAnim("isPunch");
}

void EnemiesScript::OnAttack() {
    if (!characterScript) throw std::runtime_error("[EnemiesScript] characterScript is not set on " + object().Path());
    CharacterScript& player = *characterScript;
    player.TakeHit();
    // When the player came in with the smaller number, only every second blow sets hitOverCount:
    // counter goes to 1, then to 2, which sets it and starts over. Otherwise each blow sets it.
    if (firsCharacterNumber < _firstNumber) {
        ++counter;
        if (counter >= 2) {
            player.hitOverCount = 1;
            counter = 0;
        }
    } else {
        player.hitOverCount = 1;
    }
    // Read after player.TakeHit(), so this sees the number the blow left. A beaten player gets no
    // "isHit", and stopping the routines ends any pending attack.
    if (player.Number() <= 0) {
        StopAllRoutines();
        TriggerAnim("isWin");
        return;
    }
    player.CheckMyNumberForFigth();
    player.TriggerAnim("isHit");
}

void EnemiesScript::EndAttack() {}

void EnemiesScript::TakeHit() {
    if (!characterScript) throw std::runtime_error("[EnemiesScript] characterScript is not set on " + object().Path());
    CharacterScript& player = *characterScript;
    UpgradeManager* upgrades = UpgradeManager::Instance();
    // The subtraction comes before the punch check, so the knock-out blow takes its share too.
    SetEnemiesNumber(SaturatingSubtract(enemiesNumber(), percentCount));
    CheckMyNumber();
    if (player.punchCount >= 1) {
        if (upgrades && upgrades->enemyHealthBar)
            upgrades->enemyHealthBar->SetFillAmount(upgrades->enemyHealthBar->fillAmount() - kHealthStep);
        TriggerAnim("headHit");
        return;
    }
    player.endNumberValue = player.Number();
    if (upgrades && upgrades->enemyHealthBar)
        upgrades->enemyHealthBar->SetFillAmount(upgrades->enemyHealthBar->fillAmount() - kHealthStep);
    // Taken before the sequence starts, so that all its legs are measured from the spot where the
    // boss stood.
    const glm::vec3 standing = object().position();
    if (upgrades && upgrades->bossFightUI) upgrades->bossFightUI->SetActive(false);
    engine().time().SetTimeScale(1.0f);
    // Rounding can leave a remainder, so the number is forced to 0: 100 less three blows of 33
    // would still show 1.
    SetEnemiesNumber(0);
    CheckMyNumber();
    if (player.camera2) player.camera2->SetActive(false);
    if (player.camera3) player.camera3->SetActive(true);
    SetFalseGloveList();
    // Ends a waiting HitTimer, which could otherwise trigger a punch during the knock-out.
    StopAllRoutines();
    TriggerAnim("isOver");
    PlayKnockBack(standing);
    if (GameFeedback* feedback = GameFeedback::Instance()) feedback->OnKnockOut(object());
}

void EnemiesScript::PlayKnockBack(const glm::vec3& p) {
    const UpgradeManager* upgrades = UpgradeManager::Instance();
    const float kickLength = upgrades ? upgrades->kickLength : UpgradeManager::kDefaultKickLength;
    engine::TweenSystem& tweens = engine::Tweens(engine());
    engine::SceneObject& self = object();
    // The recoil follows the boss's own facing, 2 units backwards and 2 up; the later legs run
    // along world z.
    const glm::vec3 recoil = p - 2.0f * self.forward() + glm::vec3(0.0f, 2.0f, 0.0f);
    // The legs last 0.2, 2.25, 0.15 and 1 seconds. ReportWin sits after the third, at 2.6 of 3.6
    // seconds on the timeline, when the boss is back at its starting height; the last leg slides 8
    // units further.
    tweens.NewSequence(*this)
        .Then(tweens.MoveTo(self, recoil, 0.2f).WithEase(engine::Ease::Linear))
        .Then(tweens.MoveTo(self, {p.x, p.y + 2.0f, p.z + 60.5f + kickLength}, 2.25f).WithEase(engine::Ease::Linear))
        .Then(tweens.MoveTo(self, {p.x, p.y, p.z + 70.5f + kickLength}, 0.15f))
        .ThenCall([this] { ReportWin(); })
        .Then(tweens.MoveTo(self, {p.x, p.y, p.z + 78.5f + kickLength}, 1.0f))
        .WithEase(engine::Ease::OutSine)
        .OnFinish([this] { PlayLandingEffects(); });
}

void EnemiesScript::ReportWin() {
    TriggerAnim("isEnd");
    if (UpgradeManager* upgrades = UpgradeManager::Instance()) upgrades->GetWinLevel();
}

void EnemiesScript::PlayLandingEffects() {
    // Plays the first two emitters at most; a shorter list or an empty handle is passed over.
    for (std::size_t i = 0; i < 2 && i < particleSystems.size(); ++i)
        if (particleSystems[i]) particleSystems[i]->Play();
}

// The qualified name matters: a plain TriggerAnim would call this method again without end.
void EnemiesScript::TriggerAnim(const std::string& animName) { DigitRows::TriggerAnim(animName); }

void EnemiesScript::CheckMyNumber() {
    std::array<int, kRows> digits{};
    int count = WrittenOrder(enemiesNumber(), digits);
    if (count < 1) return;
    if (count > kRows) {
        // Longer numbers keep the rows as they are, but a boss with no digit model shown yet
        // shows 9999: its punches land through the shown models' animation events, and a boss
        // that cannot punch leaves the fight without an end.
        if (IsShown(0)) return;
        count = WrittenOrder(9999, digits);
    }
    Lay(count, digits);
    PlaceGloves(count);
    // The first display, at the first frame, is silent; every later refresh greets anew.
    if (isFirst == 0) {
        isFirst = 1;
        return;
    }
    // Comes before the trigger of the caller: TakeHit fires "headHit" or "isOver" after this one.
    TriggerAnim("isBegin");
    ++isFirst;
}

void EnemiesScript::SetFalseGloveList() {
    for (const auto& glove : gloveList)
        if (glove) glove->SetActive(false);
}

void EnemiesScript::PlaceGloves(int digitCount) {
    if (gloveClearance <= 0.0f) return;
    const float outer = std::abs(RowPosition(digitCount, 0).x);
    for (std::size_t i = 0; i < gloveList.size() && i < _gloveRest.size(); ++i) {
        if (!gloveList[i]) continue;
        // Starts from the authored place each time, so gloves pushed out by a long number come
        // back when it gets shorter.
        glm::vec3 at = _gloveRest[i];
        // Moves the glove outwards on its own side. With outer 1.5 and clearance 0.5, a glove at x
        // = -1.2 goes to -2, and one at 2.4 stays.
        if (std::abs(at.x) < outer + gloveClearance) at.x = std::copysign(outer + gloveClearance, at.x);
        gloveList[i]->SetLocalPosition(at);
    }
}

int EnemiesScript::characternumber() const {
    return characterScript ? characterScript->Number() : 0;
}

int EnemiesScript::enemiesNumber() const {
    return _numberScript ? _numberScript->myNumber : 0;
}

void EnemiesScript::SetEnemiesNumber(int value) {
    if (_numberScript) _numberScript->myNumber = value;
}

void EnemiesScript::Reflect(engine::TypeBuilder<EnemiesScript>& type) {
    // A percentCount or canAttack set through these fields does not last: OnFirstFrame recomputes
    // the first and HitTimer sets the second to true.
    ENGINE_FIELDS(type, attackTime, firstRow, secondRow, thirdRow, fourthRow, firstRowList, secondRowList,
                  thirdRowList, fourthRowList, gloveList, gloveClearance, characterScript, particleSystems, percentCount,
                  canAttack, firsCharacterNumber)
        .Require("characterScript")
        .Operation("OnFightStart", &EnemiesScript::OnFightStart)
        .Operation("Attack", &EnemiesScript::Attack)
        .Operation("AttackTheNumber", &EnemiesScript::AttackTheNumber)
        .Operation("OnAttack", &EnemiesScript::OnAttack)
        .Operation("EndAttack", &EnemiesScript::EndAttack)
        .Operation("TakeHit", &EnemiesScript::TakeHit)
        .Operation("TriggerAnim", &EnemiesScript::TriggerAnim);
}

ENGINE_REFLECT(EnemiesScript, "EnemiesScript") {
    EnemiesScript::Reflect(type);
}

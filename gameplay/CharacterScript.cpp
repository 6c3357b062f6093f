#include "gameplay/CharacterScript.h"

#include <array>
#include <charconv>
#include <cmath>
#include <stdexcept>

#include "core/level/LevelBrain.h"
#include "core/states/GamePlayState.h"
#include "engine/camera/CameraNoise.h"
#include "engine/camera/CameraSystem.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "fight/EnemiesScript.h"
#include "fight/FightParameters.h"
#include "fight/FightingNumbers.h"
#include "gameplay/GameFeedback.h"
#include "engine/TypeRegistry.h"
#include "engine/animation/AnimationController.h"
#include "engine/particles/ParticleEmitter.h"
#include "engine/physics/BoxCollider.h"
#include "engine/tween/TweenSystem.h"
#include "gameplay/NumberMath.h"
#include "gameplay/NumberScript.h"
#include "gameplay/SwerveMovement.h"
#include "ui/UpgradeManager.h"

using Ostrale::Core::Level::LevelBrain;
using Ostrale::Core::States::GamePlayState;

namespace {

// Made once, not at each call: the browser's 32-bit library keeps only texts of up to 10
// characters inline, so a longer literal made into a string in the middle of play allocates.
const std::string kFinishRunTrigger = "isFinishRun";

// Empty handles are skipped, so cameras, gloves and hints may be left unset.
void SetActive(const engine::Handle<engine::SceneObject>& object, bool active) {
    if (object) object->SetActive(active);
}

void Play(const engine::Handle<engine::ParticleEmitter>& effect) {
    if (effect) effect->Play();
}

void ShowTapHint(bool shown) {
    if (LevelBrain* level = LevelBrain::Instance()) SetActive(level->tapToHit, shown);
}

void AddFill(const engine::Handle<engine::Image>& bar, float amount) {
    if (bar) bar->SetFillAmount(bar->fillAmount() + amount);
}

// Both are full turns, so the digits end facing as they began and only the direction tells a gain
// from a loss.
const glm::vec3 kForwardSpin{0.0f, 360.0f, 0.0f};
const glm::vec3 kBackwardSpin{0.0f, -360.0f, 0.0f};

}  // namespace

// Works before OnCreate has filled number_: it searches each time, as a const method cannot keep
// the result. Without a NumberScript it gives 0, which the callers treat as beaten.
std::int32_t CharacterScript::Number() const {
    if (number_) return number_->myNumber;
    const NumberScript* own = object().FindComponent<NumberScript>();
    return own ? own->myNumber : 0;
}

// Unlike Number, this throws when there is no NumberScript, so a change is not lost silently. It
// does not touch the display.
void CharacterScript::SetNumber(std::int32_t value) {
    if (!number_) number_ = object().FindComponent<NumberScript>();
    if (!number_) throw std::runtime_error("[CharacterScript] " + object().Path() + " has no NumberScript");
    number_->myNumber = value;
}

// Finds the component on first need and may still return null, so callers test the result.
SwerveMovement* CharacterScript::Movement() {
    if (!movement_) movement_ = object().FindComponent<SwerveMovement>();
    return movement_.Get();
}

void CharacterScript::OnCreate() {
    // Each level comes with its player: its first view is its own, not a swoop from where the
    // last level's camera stood (the knocked-out boss's flight, gone with that level).
    engine().System<engine::CameraSystem>().Cut();
    number_ = object().FindComponent<NumberScript>();
    movement_ = object().FindComponent<SwerveMovement>();
    box_ = object().FindComponent<engine::BoxCollider>();

    UpgradeManager* upgrades = UpgradeManager::Instance();
    if (upgrades) {
        upgrades->SetSkyBoxMaterials();
        LoadUpgradeState();
    }
    CheckMyNumber();
    if (upgrades) {
        upgrades->SetKickPowerText();
        upgrades->SetStarNumberText();
        upgrades->numberScript = number_;
    }
    if (GamePlayState* gameplay = GamePlayState::Instance()) {
        gameplay->Gameplay_OnEntered.Add(this, &CharacterScript::StartAnim);
        gameplay->Gameplay_OnEntered.Add(this, &CharacterScript::OnStart);
        subscribed_ = true;
    }
}

void CharacterScript::LoadUpgradeState() {
    if (!number_) throw std::runtime_error("[CharacterScript] " + object().Path() + " has no NumberScript");
    UpgradeManager::Require().LoadSavedState(*number_);
}

// The event holds handlers bound to this object; left in place, the next entry into gameplay would
// call into a destroyed script. The state itself may already be gone, hence the test.
void CharacterScript::OnDestroyed() {
    if (!subscribed_) return;
    if (GamePlayState* gameplay = GamePlayState::Instance()) {
        gameplay->Gameplay_OnEntered.Remove(this, &CharacterScript::StartAnim);
        gameplay->Gameplay_OnEntered.Remove(this, &CharacterScript::OnStart);
    }
    subscribed_ = false;
}

// Sets only the flag. The digit models get their "isStart" when ShowDigits next lays them out
// outside the fight.
void CharacterScript::StartAnim() { isStart = true; }

void CharacterScript::OnStart() {
    // A resume during the boss fight carries the fight on where it stood. Refreshing the run's
    // display and clearing the fight flag here would ignore every later tap, and no result
    // would ever come.
    if (_isFinish) return;
    CheckMyNumber();
    UpgradeManager* upgrades = UpgradeManager::Instance();
    if (upgrades) SetActive(upgrades->bossFightUI, false);
    _isFinish = false;
    engine().time().SetTimeScale(1.0f);
    if (upgrades) {
        if (upgrades->enemyHealthBar) upgrades->enemyHealthBar->SetFillAmount(1.0f);
        if (upgrades->playerHealthBar) upgrades->playerHealthBar->SetFillAmount(1.0f);
    }
}

void CharacterScript::CheckMyNumber() {
    const std::int32_t captured = Number();
    engine::TweenSystem& tweens = engine::Tweens(engine());

    if (captured <= 0) {
        tweens.FinishAll(object());
        if (SwerveMovement* movement = Movement()) movement->isMovement = false;
        tweens.NewSequence(*this).ThenWait(0.3f).OnFinish([this] { TriggerAnim("isDeath"); });
        ReportLoss();
        return;
    }

    Play(turnParticle);
    Play(ReSpawnExpolosion);
    Play(upgradeParicle);
    // Each digit turns about its own middle, every row alike (a row the new number brings in
    // turns with the rest): a long number turned as one piece swung its ends towards the
    // camera, past the screen's sides.
    for (int row = 0; row < kRows; ++row)
        if (const ObjectHandle& rowObject = RowObject(row))
            tweens.TurnLocalTo(*rowObject, rotateVector, 0.25f, engine::RotationMode::Beyond360);
    tweens.NewSequence(*this).ThenWait(0.1f).OnFinish([this, captured] {
        ResetTurn();
        ShowDigits(captured, false);
    });
}

void CharacterScript::ResetTurn() {
    if (childCharacter) childCharacter->SetLocalEulerAngles(glm::vec3(0.0f));
    for (int row = 0; row < kRows; ++row)
        if (const ObjectHandle& rowObject = RowObject(row)) rowObject->SetLocalEulerAngles(glm::vec3(0.0f));
}

void CharacterScript::CheckMyNumberForFigth() {
    const std::int32_t number = Number();
    ResetTurn();
    if (number <= 0) return;
    ShowDigits(number, true);
}

void CharacterScript::ReportLoss() {
    // Two obstacles met in one physics step, or a second losing blow, must not make a second
    // report: analytics would count two failed attempts and the failed state would be left
    // before it was ever entered.
    if (lossReported_) return;
    // Set before GetFailLevel runs, so a report made from inside that call is dropped too.
    lossReported_ = true;
    if (UpgradeManager* upgrades = UpgradeManager::Instance()) upgrades->GetFailLevel();
}

bool CharacterScript::ShowDigits(std::int32_t number, bool forFight) {
    if (number <= 0) return false;
    std::array<int, kRows> digits{};
    int count = UnitsFirst(number, digits);
    if (count > kRows) {
        // Longer numbers keep what the rows show. Rows that show nothing yet (a start number of
        // five digits) show the most they can: the fight's blows are landed by the shown digit
        // models' animation events, so a player with no model shown would never strike.
        if (IsShown(0)) return false;
        count = UnitsFirst(9999, digits);
    }
    Lay(count, digits, &engine().log(), [this] { return "[CharacterScript] " + object().Path(); });
    // The player's own part of the display: a run that has begun greets the new models, and
    // the collision box widens with the rows (it never narrows again).
    if (!forFight && isStart)
        for (int row = 0; row < kRows; ++row)
            if (engine::AnimationController* animator = ShownAnimator(row)) animator->SetBool("isStart", true);
    if (glovesOn_) SetTrueGloves();
    if (box_ && count >= 2) box_->size = {2.7f, 2.0f, 0.65f};
    if (box_ && count >= 3) box_->size = {4.0f, 1.5f, 0.65f};
    return true;
}

void CharacterScript::SetNumberScale() {
    const std::int32_t n = Number();
    float s = 0.0f;
    if (n <= 100) {
        s = static_cast<float>(n) * 0.002f + 1.0f;
    } else if (n <= 300) {
        s = (static_cast<float>(n - 100) * 0.001f + 1.0f) + 0.2f;
    } else {
        return;
    }
    if (childCharacter) childCharacter->SetLocalScale(glm::vec3(1.0f) * s);
}

void CharacterScript::TriggerAnim(const std::string& animName) { DigitRows::TriggerAnim(animName); }

void CharacterScript::ChangeAnim(const std::string& animName, bool active) { DigitRows::ChangeAnim(animName, active); }

void CharacterScript::OnContactEnter(engine::Collider& other) {
    engine::SceneObject& gate = other.object();
    if (gate.CompareTag("Number") || gate.CompareTag("Multiplication") || gate.CompareTag("Division")) {
        const NumberScript* value = gate.FindComponent<NumberScript>();
        if (!value) throw std::runtime_error("[CharacterScript] Gate has no NumberScript : " + gate.Path());
        // Kept from before the calculation, since the feedback gets both the old and the new
        // number.
        const std::int32_t before = Number();
        if (gate.CompareTag("Number")) {
            CalculateCollection(value->myNumber);
        } else if (gate.CompareTag("Multiplication")) {
            CalculateMultiplication(value->myNumber);
        } else {
            CalculateDivision(value->myNumber);
        }
        CheckMyNumber();
        if (GameFeedback* feedback = GameFeedback::Instance()) feedback->OnGate(gate, before, Number());
        // A used gate is switched off, after the feedback has received it.
        gate.SetActive(false);
    } else if (gate.CompareTag("Obstacle")) {
        // An obstacle costs a fixed 10, so a player at 10 or less is beaten by it and
        // CheckMyNumber reports the loss. Unlike a gate, it is not switched off here.
        CalculateCollection(-10);
        CheckMyNumber();
        TriggerAnim("isStumble");
        if (GameFeedback* feedback = GameFeedback::Instance()) feedback->OnObstacleHit(gate);
        if (obstacleText) {
            if (auto* animator = obstacleText->FindComponent<engine::AnimationController>()) animator->RaiseTrigger("isCrash");
        }
    } else if (gate.CompareTag("FinishGate")) {
        OnFinishGate();
    }
}

void CharacterScript::CalculateCollection(int inComingNumber) {
    const std::int32_t old = Number();
    const std::int32_t now = NumberMath::Add(old, inComingNumber);
    SetNumber(now);
    // The spin follows the result, not the sign of the input: 30 with -10 gives 20 and turns
    // backward, while an unchanged number turns forward.
    rotateVector = now < old ? kBackwardSpin : kForwardSpin;
    SetNumberScale();
}

void CharacterScript::CalculateMultiplication(int inComingNumber) {
    // The turn is forward whatever the factor, just as CalculateDivision turns backward whatever
    // the divisor. CheckMyNumber reads it afterwards.
    rotateVector = kForwardSpin;
    SetNumber(NumberMath::Multiply(Number(), inComingNumber));
    SetNumberScale();
}

void CharacterScript::CalculateDivision(int inComingNumber) {
    SetNumber(NumberMath::Divide(Number(), inComingNumber));
    rotateVector = kBackwardSpin;
    SetNumberScale();
}

void CharacterScript::OnFinishGate() {
    EnemiesScript* enemy = enemiesScript.Get();
    if (!enemy) throw std::runtime_error("[CharacterScript] enemiesScript is not set : " + object().Path());
    if (!finishPoint) throw std::runtime_error("[CharacterScript] finishPoint is not set : " + object().Path());
    const NumberScript* enemyNumber = enemy->object().FindComponent<NumberScript>();
    if (!enemyNumber) throw std::runtime_error("[CharacterScript] Enemy has no NumberScript : " + enemy->object().Path());

    const std::int32_t arriving = Number();
    enemy->firsCharacterNumber = arriving;
    const FightParameters fight =
        FightParameters::AtFinish(arriving, enemyNumber->myNumber, enemy->percentCount, _myPunchCount);
    _punchValue = fight.punchValue;
    _myPunchCount = fight.myPunchCount;
    minusHealthValue = fight.minusHealthValue;
    if (arriving >= enemyNumber->myNumber) {
        // Written into the kept line: on the browser's library this text is too long to be
        // held inline, and the finish gate comes in the middle of play.
        char value[16];
        logLine_.assign("Punch Value");
        logLine_.append(value, std::to_chars(value, value + sizeof value, _punchValue).ptr);
        engine().log().Info(logLine_);
    }

    if (SwerveMovement* movement = Movement()) movement->speed = 0.0f;
    engine::Tweens(engine())
        .MoveTo(object(), finishPoint->position(), 2.0f)
        .WithEase(engine::Ease::OutSine)
        .OnFinish([this] { OnFightStart(); });
    CheckMyNumber();
    FrameFight();
    SetActive(camera1, false);
    SetActive(camera2, true);
}

void CharacterScript::FrameFight() {
    engine::VirtualCamera* camera = camera2 ? camera2->FindComponent<engine::VirtualCamera>() : nullptr;
    if (!camera) return;
    if (!fightLookAtKept_) {
        fightLookAt_ = camera->lookAtOffset;
        fightLookAtKept_ = true;
    }
    glm::vec3 look = fightLookAt_;
    std::array<int, kRows> digits{};
    const glm::vec3 from = camera->followOffset;
    // The camera looks from behind the player at a point ahead of it: the view's axis crosses
    // the player's depth a fraction `along` of the way to that point, and crosses the player's
    // x there when the point lies at `centred`. The number's right end is the nearer and looms
    // larger, so two thirds of that turn leaves it as much room at the right as at the left.
    if (UnitsFirst(Number(), digits) >= kRows && from.z < 0.0f && look.z > 0.0f) {
        const float along = -from.z / (look.z - from.z);
        const float centred = from.x * (1.0f - 1.0f / along);
        look.x += (centred - look.x) * (2.0f / 3.0f);
    }
    camera->lookAtOffset = look;
}

void CharacterScript::OnFightStart() {
    if (EnemiesScript* enemy = enemiesScript.Get()) enemy->OnFightStart();
    if (UpgradeManager* upgrades = UpgradeManager::Instance()) SetActive(upgrades->bossFightUI, true);
    if (SwerveMovement* movement = Movement()) movement->isMovement = false;
    TriggerAnim(kFinishRunTrigger);
    // Opens the fight for both sides: until this is set, OnFrame ignores taps and the boss's
    // HitTimer does not strike. From now on OnStart also leaves the fight as it stands.
    _isFinish = true;
    ShowTapHint(true);
    SetTrueGloves();
    canAttack = true;
}

void CharacterScript::SetTrueGloves() {
    glovesOn_ = true;
    int shown = 0;
    while (shown < kRows && IsShown(shown)) ++shown;
    // Row 0 holds the units, at the right; the last shown row the leading digit, at the left.
    for (int row = 0; row < kRows; ++row) {
        for (const ObjectHandle& model : RowList(row)) {
            const FightingNumbers* gloves = model ? model->FindComponent<FightingNumbers>() : nullptr;
            if (!gloves) continue;
            SetActive(gloves->rGloves, row == 0);
            SetActive(gloves->lGloves, shown > 0 && row == shown - 1);
        }
    }
}

// Refers to the method by text, so renaming the operation in Reflect means changing it here too.
void CharacterScript::SetInvokeCam2() { CallLater("SetCamVibration", 0.3f); }

void CharacterScript::SetCamVibration() {
    if (!camera2) return;
    engine::CameraNoise* noise = camera2->FindComponent<engine::CameraNoise>();
    if (!noise) noise = camera2->FindComponentInChildren<engine::CameraNoise>(true);
    // A gain of 0 stills the noise rather than starting it. The component may sit on the camera
    // object or below it.
    if (noise) noise->frequencyGain = 0.0f;
}

void CharacterScript::OnFrame() {
    if (!_isFinish) return;
    UpgradeManager* upgrades = UpgradeManager::Instance();
    // An empty handle for the reference below to bind to when there is no UpgradeManager; it must
    // live as long as that reference.
    const engine::Handle<engine::Image> noBar;
    const engine::Handle<engine::Image>& tapBar = upgrades ? upgrades->tapBar : noBar;
    const float frameTime = engine().time().deltaTime();

    if (engine().System<engine::Input>().pointerWentDown()) {
        // A tap becomes a blow only if the boss's last blow granted one (hitOverCount), no blow is
        // still landing (isAttack) and the boss is not punching (canAttack).
        if (hitOverCount >= 1 && !isAttack && canAttack) {
            hitOverCount -= 1;
            ShowTapHint(false);
            StartTheAttack();
        }
        // Each tap feeds the bar, even one that starts no blow. At a frame time of 0.02 s it adds
        // 0.2, which takes 0.8 s to drain at 0.25 per second; draining stops at about 0.3.
        AddFill(tapBar, frameTime * 10.0f);
    }
    // The attack above may have ended the fight; the bar only drains while it goes on.
    if (tapBar && tapBar->fillAmount() > 0.3f && _isFinish) AddFill(tapBar, -frameTime * 0.25f);
}

void CharacterScript::StartTheAttack() {
    EnemiesScript* enemy = enemiesScript.Get();
    // Holds the boss back until EndTheAttack sets the flag again.
    if (enemy) enemy->canAttack = false;
    // Each tap uses up 2: from 6, the first two taps leave 4 and 2 and punch, and the third leaves
    // 0 and kicks. The boss's TakeHit reads the same count, so the animation and its outcome
    // agree.
    punchCount = NumberMath::Subtract(punchCount, 2);
    if (punchCount >= 1) {
        TriggerAnim("isPunch");
        return;
    }
    if (enemy) enemy->canAttack = false;
    SetActive(finishGate, true);
    TriggerAnim("isKick");
    engine::TweenSystem& tweens = engine::Tweens(engine());
    // Both waits start together, so slow motion runs from 0.7 to 2.3 on the tween clock. A kick
    // that lands in between ends it sooner, as the boss's TakeHit sets the scale back to 1.
    tweens.NewSequence(*this).ThenWait(0.7f).OnFinish([this] { engine().time().SetTimeScale(0.3f); });
    tweens.NewSequence(*this).ThenWait(2.3f).OnFinish([this] { engine().time().SetTimeScale(1.0f); });
}

void CharacterScript::AttackTheEnemies() {
    // Raised when the blow lands, not at the tap; in between, it is the hitOverCount spent by the
    // tap that limits further ones.
    isAttack = true;
    if (GameFeedback* feedback = GameFeedback::Instance()) punchCount >= 1 ? feedback->OnPunch() : feedback->OnKick();
    if (EnemiesScript* enemy = enemiesScript.Get()) enemy->TakeHit();
}

// Ends the exchange for both sides: the boss may strike again and the player's next tap is no
// longer blocked by isAttack.
void CharacterScript::EndTheAttack() {
    if (EnemiesScript* enemy = enemiesScript.Get()) enemy->canAttack = true;
    isAttack = false;
}

void CharacterScript::SetCanAttack(bool isCanAttack) {
    canAttack = isCanAttack;
    if (!isCanAttack) return;
    // A HitTimer strikes once at most, so handing the turn back to the player also starts the
    // boss's next one. Each call with true starts another routine.
    if (EnemiesScript* enemy = enemiesScript.Get()) enemy->StartRoutine(enemy->HitTimer());
}

void CharacterScript::TakeHit() {
    if (GameFeedback* feedback = GameFeedback::Instance()) feedback->OnPlayerHit();
    SetNumber(NumberMath::Subtract(Number(), _punchValue));
    UpgradeManager* upgrades = UpgradeManager::Instance();
    if (upgrades) AddFill(upgrades->playerHealthBar, -minusHealthValue);
    _myPunchCount = NumberMath::Subtract(_myPunchCount, 1);
    // The player loses by number or by blow count, whichever runs out first: 90 at 15 per blow
    // with 4 blows to take is lost at the fourth, with 30 left.
    if (Number() <= 0 || _myPunchCount <= 0) {
        engine().log().Info("kayıp etti");
        // Forced to 0 for the case where the blow count ran out; the boss's OnAttack reads the
        // number right afterwards to know that it has won.
        SetNumber(0);
        CheckMyNumberForFigth();
        ShowTapHint(false);
        // The bar's steps need not reach 0 by the losing blow, so it is emptied outright.
        if (upgrades && upgrades->playerHealthBar) upgrades->playerHealthBar->SetFillAmount(0.0f);
        TriggerAnim("isDeath");
        ReportLoss();
    } else {
        TriggerAnim("isHit");
    }
    CheckMyNumberForFigth();
}

// AttackTheEnemies and EndTheAttack have no direct caller in this class and are reached through
// the names registered here; a changed string would break the chain from tap to blow.
void CharacterScript::Reflect(engine::TypeBuilder<CharacterScript>& type) {
    ENGINE_FIELDS(type, enemiesScript, finishPoint, childCharacter, firstRow, secondRow, thirdRow, fourthRow,
                  firstRowList, secondRowList, thirdRowList, fourthRowList, _firstRowIndex, _secondRowIndex,
                  _thirdRowIndex, _fourthRowIndex, camera1, camera2, camera3, _isFinish, rotateVector,
                  obstacleText, turnParticle, upgradeParicle, ReSpawnExpolosion, punchCount, hitOverCount,
                  isStart, isAttack, canAttack, finishGate, minusHealthValue, endNumberValue, _punchValue,
                  _myPunchCount)
        .Require("enemiesScript", "finishPoint")
        .Operation("CheckMyNumber", &CharacterScript::CheckMyNumber)
        .Operation("TriggerAnim", &CharacterScript::TriggerAnim)
        .Operation("SetInvokeCam2", &CharacterScript::SetInvokeCam2)
        .Operation("SetCamVibration", &CharacterScript::SetCamVibration)
        .Operation("StartTheAttack", &CharacterScript::StartTheAttack)
        .Operation("AttackTheEnemies", &CharacterScript::AttackTheEnemies)
        .Operation("EndTheAttack", &CharacterScript::EndTheAttack)
        .Operation("SetCanAttack", &CharacterScript::SetCanAttack)
        .Operation("TakeHit", &CharacterScript::TakeHit)
        .Operation("CheckMyNumberForFigth", &CharacterScript::CheckMyNumberForFigth);
}

ENGINE_REFLECT(CharacterScript, "CharacterScript") { CharacterScript::Reflect(type); }

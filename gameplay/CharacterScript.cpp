#include "gameplay/CharacterScript.h"

#include <array>
#include <cmath>
#include <stdexcept>

#include "core/level/LevelBrain.h"
#include "core/states/GamePlayState.h"
#include "engine/camera/CameraNoise.h"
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

// Local x of the four rows for one to four digits; a zero entry is left where it is.
constexpr std::array<std::array<float, 4>, 4> kRowX{{
    {0.0f, 0.0f, 0.0f, 0.0f},
    {0.6f, -0.6f, 0.0f, 0.0f},
    {1.2f, 0.001f, -1.2f, 0.0f},
    {1.6f, 0.55f, -0.55f, -1.6f},
}};

bool IsNonZero(const glm::vec3& v) { return v.x * v.x + v.y * v.y + v.z * v.z >= 1e-10f; }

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

const glm::vec3 kForwardSpin{0.0f, 360.0f, 0.0f};
const glm::vec3 kBackwardSpin{0.0f, -360.0f, 0.0f};

}  // namespace

std::int32_t CharacterScript::Number() const {
    if (number_) return number_->myNumber;
    const NumberScript* own = object().FindComponent<NumberScript>();
    return own ? own->myNumber : 0;
}

void CharacterScript::SetNumber(std::int32_t value) {
    if (!number_) number_ = object().FindComponent<NumberScript>();
    if (!number_) throw std::runtime_error("[CharacterScript] " + object().Path() + " has no NumberScript");
    number_->myNumber = value;
}

SwerveMovement* CharacterScript::Movement() {
    if (!movement_) movement_ = object().FindComponent<SwerveMovement>();
    return movement_.Get();
}

void CharacterScript::OnCreate() {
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

void CharacterScript::OnDestroyed() {
    if (!subscribed_) return;
    if (GamePlayState* gameplay = GamePlayState::Instance()) {
        gameplay->Gameplay_OnEntered.Remove(this, &CharacterScript::StartAnim);
        gameplay->Gameplay_OnEntered.Remove(this, &CharacterScript::OnStart);
    }
    subscribed_ = false;
}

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
    if (childCharacter) tweens.TurnTo(*childCharacter, rotateVector, 0.25f, engine::RotationMode::Beyond360);
    tweens.NewSequence(*this).ThenWait(0.1f).OnFinish([this, captured] {
        if (childCharacter) childCharacter->SetLocalEulerAngles(glm::vec3(0.0f));
        ShowDigits(captured, false);
    });
}

void CharacterScript::CheckMyNumberForFigth() {
    const std::int32_t number = Number();
    if (childCharacter) childCharacter->SetLocalEulerAngles(glm::vec3(0.0f));
    if (number <= 0) return;
    ShowDigits(number, true);
}

void CharacterScript::ReportLoss() {
    // Two obstacles met in one physics step, or a second losing blow, must not make a second
    // report: analytics would count two failed attempts and the failed state would be left
    // before it was ever entered.
    if (lossReported_) return;
    lossReported_ = true;
    if (UpgradeManager* upgrades = UpgradeManager::Instance()) upgrades->GetFailLevel();
}

bool CharacterScript::ShowDigits(std::int32_t number, bool forFight) {
    int count = NumberMath::DigitCount(number);
    if (count < 1) return false;
    if (count > 4) {
        // Longer numbers keep what the rows show. Rows that show nothing yet (a start number of
        // five digits) show the most they can: the fight's blows are landed by the shown digit
        // models' animation events, so a player with no model shown would never strike.
        if (IsShown(0)) return false;
        number = 9999;
        count = 4;
    }
    std::array<int, 4> digits{};
    for (int row = 0; row < count; ++row, number /= 10) digits[static_cast<std::size_t>(row)] = number % 10;

    ToggleRow(count >= 1, count >= 2, count >= 3, count >= 4);
    if (forFight) {
        ChangeNumberObjectsForFight(digits[0], digits[1], digits[2], digits[3]);
    } else {
        ChangeNumberObjects(digits[0], digits[1], digits[2], digits[3]);
    }
    const std::array<float, 4>& x = kRowX[static_cast<std::size_t>(count - 1)];
    SetNumberPosition({x[0], 0.0f, 0.0f}, {x[1], 0.0f, 0.0f}, {x[2], 0.0f, 0.0f}, {x[3], 0.0f, 0.0f});
    return true;
}

void CharacterScript::ToggleRow(bool firstRowBool, bool secondRowBool, bool thirdRowBool, bool fourthRowBool) {
    SetActive(firstRow, firstRowBool);
    SetActive(secondRow, secondRowBool);
    SetActive(thirdRow, thirdRowBool);
    SetActive(fourthRow, fourthRowBool);
}

void CharacterScript::SetFalseNumbers() {
    for (int row = 0; row < 4; ++row) {
        for (const ObjectHandle& model : RowList(row)) SetActive(model, false);
    }
}

void CharacterScript::ChangeNumberObjects(int firstRowIndex, int secondRowIndex, int thirdRowIndex,
                                          int fourthRowIndex) {
    ChangeNumberObjectsForFight(firstRowIndex, secondRowIndex, thirdRowIndex, fourthRowIndex);
    if (!isStart) return;
    for (int row = 0; row < 4; ++row) {
        if (engine::AnimationController* animator = ShownAnimator(row)) animator->SetBool("isStart", true);
    }
}

void CharacterScript::ChangeNumberObjectsForFight(int firstRowIndex, int secondRowIndex, int thirdRowIndex,
                                                  int fourthRowIndex) {
    _firstRowIndex = firstRowIndex;
    _secondRowIndex = secondRowIndex;
    _thirdRowIndex = thirdRowIndex;
    _fourthRowIndex = fourthRowIndex;
    SetFalseNumbers();
    for (int row = 0; row < 4; ++row) {
        const int index = RowIndex(row);
        if (index < 0) continue;
        const std::vector<ObjectHandle>& list = RowList(row);
        if (static_cast<std::size_t>(index) >= list.size() || !list[static_cast<std::size_t>(index)]) {
            static constexpr std::array<const char*, 4> kNames{"firstRowList", "secondRowList", "thirdRowList",
                                                              "fourthRowList"};
            engine().log().Error("[CharacterScript] " + object().Path() + " " + kNames[static_cast<std::size_t>(row)] +
                                 " has no digit model at index " + std::to_string(index));
            continue;
        }
        list[static_cast<std::size_t>(index)]->SetActive(true);
    }
}

void CharacterScript::SetNumberPosition(glm::vec3 firstRowPos, glm::vec3 secondRowPos, glm::vec3 thirdRowPos,
                                        glm::vec3 fourthRowPos) {
    if (firstRow) firstRow->SetLocalPosition(firstRowPos);
    if (IsNonZero(secondRowPos)) {
        if (secondRow) secondRow->SetLocalPosition(secondRowPos);
        if (box_) box_->size = {2.7f, 2.0f, 0.65f};
    }
    if (IsNonZero(thirdRowPos)) {
        if (thirdRow) thirdRow->SetLocalPosition(thirdRowPos);
        if (box_) box_->size = {4.0f, 1.5f, 0.65f};
    }
    if (IsNonZero(fourthRowPos) && fourthRow) fourthRow->SetLocalPosition(fourthRowPos);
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

const std::vector<CharacterScript::ObjectHandle>& CharacterScript::RowList(int row) const {
    switch (row) {
        case 0: return firstRowList;
        case 1: return secondRowList;
        case 2: return thirdRowList;
        default: return fourthRowList;
    }
}

const CharacterScript::ObjectHandle& CharacterScript::RowObject(int row) const {
    switch (row) {
        case 0: return firstRow;
        case 1: return secondRow;
        case 2: return thirdRow;
        default: return fourthRow;
    }
}

std::int32_t CharacterScript::RowIndex(int row) const {
    switch (row) {
        case 0: return _firstRowIndex;
        case 1: return _secondRowIndex;
        case 2: return _thirdRowIndex;
        default: return _fourthRowIndex;
    }
}

engine::AnimationController* CharacterScript::ShownAnimator(int row) const {
    if (!IsShown(row)) return nullptr;
    return RowList(row)[static_cast<std::size_t>(RowIndex(row))]->FindComponent<engine::AnimationController>();
}

bool CharacterScript::IsShown(int row) const {
    const ObjectHandle& rowObject = RowObject(row);
    const std::vector<ObjectHandle>& list = RowList(row);
    const int index = RowIndex(row);
    if (index < 0 || static_cast<std::size_t>(index) >= list.size()) return false;
    const ObjectHandle& model = list[static_cast<std::size_t>(index)];
    // Only the model's and its row's own flags count, as designers switch rows, not parents.
    return model && rowObject && model->activeSelf() && rowObject->activeSelf();
}

void CharacterScript::TriggerAnim(const std::string& animName) {
    for (int row = 0; row < 4; ++row) {
        if (engine::AnimationController* animator = ShownAnimator(row)) animator->RaiseTrigger(animName);
    }
}

void CharacterScript::ChangeAnim(const std::string& animName, bool active) {
    for (int row = 0; row < 4; ++row) {
        if (engine::AnimationController* animator = ShownAnimator(row)) animator->SetBool(animName, active);
    }
}

void CharacterScript::OnContactEnter(engine::Collider& other) {
    engine::SceneObject& gate = other.object();
    if (gate.CompareTag("Number") || gate.CompareTag("Multiplication") || gate.CompareTag("Division")) {
        const NumberScript* value = gate.FindComponent<NumberScript>();
        if (!value) throw std::runtime_error("[CharacterScript] Gate has no NumberScript : " + gate.Path());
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
        gate.SetActive(false);
    } else if (gate.CompareTag("Obstacle")) {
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
    rotateVector = now < old ? kBackwardSpin : kForwardSpin;
    SetNumberScale();
}

void CharacterScript::CalculateMultiplication(int inComingNumber) {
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
    if (arriving >= enemyNumber->myNumber) engine().log().Info("Punch Value" + std::to_string(_punchValue));

    if (SwerveMovement* movement = Movement()) movement->speed = 0.0f;
    engine::Tweens(engine())
        .MoveTo(object(), finishPoint->position(), 2.0f)
        .WithEase(engine::Ease::OutSine)
        .OnFinish([this] { OnFightStart(); });
    CheckMyNumber();
    SetActive(camera1, false);
    SetActive(camera2, true);
}

void CharacterScript::OnFightStart() {
    if (EnemiesScript* enemy = enemiesScript.Get()) enemy->OnFightStart();
    if (UpgradeManager* upgrades = UpgradeManager::Instance()) SetActive(upgrades->bossFightUI, true);
    if (SwerveMovement* movement = Movement()) movement->isMovement = false;
    TriggerAnim("isFinishRun");
    _isFinish = true;
    ShowTapHint(true);
    SetTrueGloves();
    canAttack = true;
}

void CharacterScript::SetTrueGloves() {
    for (int row = 0; row < 4; ++row) {
        for (const ObjectHandle& model : RowList(row)) {
            const FightingNumbers* gloves = model ? model->FindComponent<FightingNumbers>() : nullptr;
            if (!gloves) continue;
            SetActive(gloves->rGloves, true);
            SetActive(gloves->lGloves, true);
        }
    }
}

void CharacterScript::SetInvokeCam2() { CallLater("SetCamVibration", 0.3f); }

void CharacterScript::SetCamVibration() {
    if (!camera2) return;
    engine::CameraNoise* noise = camera2->FindComponent<engine::CameraNoise>();
    if (!noise) noise = camera2->FindComponentInChildren<engine::CameraNoise>(true);
    if (noise) noise->frequencyGain = 0.0f;
}

void CharacterScript::OnFrame() {
    if (!_isFinish) return;
    UpgradeManager* upgrades = UpgradeManager::Instance();
    const engine::Handle<engine::Image> noBar;
    const engine::Handle<engine::Image>& tapBar = upgrades ? upgrades->tapBar : noBar;
    const float frameTime = engine().time().deltaTime();

    if (engine().System<engine::Input>().pointerWentDown()) {
        if (hitOverCount >= 1 && !isAttack && canAttack) {
            hitOverCount -= 1;
            ShowTapHint(false);
            StartTheAttack();
        }
        AddFill(tapBar, frameTime * 10.0f);
    }
    // The attack above may have ended the fight; the bar only drains while it goes on.
    if (tapBar && tapBar->fillAmount() > 0.3f && _isFinish) AddFill(tapBar, -frameTime * 0.25f);
}

void CharacterScript::StartTheAttack() {
    EnemiesScript* enemy = enemiesScript.Get();
    if (enemy) enemy->canAttack = false;
    punchCount = NumberMath::Subtract(punchCount, 2);
    if (punchCount >= 1) {
        TriggerAnim("isPunch");
        return;
    }
    if (enemy) enemy->canAttack = false;
    SetActive(finishGate, true);
    TriggerAnim("isKick");
    engine::TweenSystem& tweens = engine::Tweens(engine());
    tweens.NewSequence(*this).ThenWait(0.7f).OnFinish([this] { engine().time().SetTimeScale(0.3f); });
    tweens.NewSequence(*this).ThenWait(2.3f).OnFinish([this] { engine().time().SetTimeScale(1.0f); });
}

void CharacterScript::AttackTheEnemies() {
    isAttack = true;
    if (GameFeedback* feedback = GameFeedback::Instance()) punchCount >= 1 ? feedback->OnPunch() : feedback->OnKick();
    if (EnemiesScript* enemy = enemiesScript.Get()) enemy->TakeHit();
}

void CharacterScript::EndTheAttack() {
    if (EnemiesScript* enemy = enemiesScript.Get()) enemy->canAttack = true;
    isAttack = false;
}

void CharacterScript::SetCanAttack(bool isCanAttack) {
    canAttack = isCanAttack;
    if (!isCanAttack) return;
    if (EnemiesScript* enemy = enemiesScript.Get()) enemy->StartRoutine(enemy->HitTimer());
}

void CharacterScript::TakeHit() {
    if (GameFeedback* feedback = GameFeedback::Instance()) feedback->OnPlayerHit();
    SetNumber(NumberMath::Subtract(Number(), _punchValue));
    UpgradeManager* upgrades = UpgradeManager::Instance();
    if (upgrades) AddFill(upgrades->playerHealthBar, -minusHealthValue);
    _myPunchCount = NumberMath::Subtract(_myPunchCount, 1);
    if (Number() <= 0 || _myPunchCount <= 0) {
        engine().log().Info("kayıp etti");
        SetNumber(0);
        CheckMyNumberForFigth();
        ShowTapHint(false);
        if (upgrades && upgrades->playerHealthBar) upgrades->playerHealthBar->SetFillAmount(0.0f);
        TriggerAnim("isDeath");
        ReportLoss();
    } else {
        TriggerAnim("isHit");
    }
    CheckMyNumberForFigth();
}

void CharacterScript::Reflect(engine::TypeBuilder<CharacterScript>& type) {
    type.Field("enemiesScript", &CharacterScript::enemiesScript)
        .Field("finishPoint", &CharacterScript::finishPoint)
        .Field("childCharacter", &CharacterScript::childCharacter)
        .Field("firstRow", &CharacterScript::firstRow)
        .Field("secondRow", &CharacterScript::secondRow)
        .Field("thirdRow", &CharacterScript::thirdRow)
        .Field("fourthRow", &CharacterScript::fourthRow)
        .Field("firstRowList", &CharacterScript::firstRowList)
        .Field("secondRowList", &CharacterScript::secondRowList)
        .Field("thirdRowList", &CharacterScript::thirdRowList)
        .Field("fourthRowList", &CharacterScript::fourthRowList)
        .Field("_firstRowIndex", &CharacterScript::_firstRowIndex)
        .Field("_secondRowIndex", &CharacterScript::_secondRowIndex)
        .Field("_thirdRowIndex", &CharacterScript::_thirdRowIndex)
        .Field("_fourthRowIndex", &CharacterScript::_fourthRowIndex)
        .Field("camera1", &CharacterScript::camera1)
        .Field("camera2", &CharacterScript::camera2)
        .Field("camera3", &CharacterScript::camera3)
        .Field("_isFinish", &CharacterScript::_isFinish)
        .Field("rotateVector", &CharacterScript::rotateVector)
        .Field("obstacleText", &CharacterScript::obstacleText)
        .Field("turnParticle", &CharacterScript::turnParticle)
        .Field("upgradeParicle", &CharacterScript::upgradeParicle)
        .Field("ReSpawnExpolosion", &CharacterScript::ReSpawnExpolosion)
        .Field("punchCount", &CharacterScript::punchCount)
        .Field("hitOverCount", &CharacterScript::hitOverCount)
        .Field("isStart", &CharacterScript::isStart)
        .Field("isAttack", &CharacterScript::isAttack)
        .Field("canAttack", &CharacterScript::canAttack)
        .Field("finishGate", &CharacterScript::finishGate)
        .Field("minusHealthValue", &CharacterScript::minusHealthValue)
        .Field("endNumberValue", &CharacterScript::endNumberValue)
        .Field("_punchValue", &CharacterScript::_punchValue)
        .Field("_myPunchCount", &CharacterScript::_myPunchCount)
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

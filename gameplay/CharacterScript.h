#pragma once

#include <cstdint>
#include <glm/vec3.hpp>
#include <string>
#include <vector>

#include "core/Singleton.h"
#include "engine/Handle.h"
#include "engine/SceneObject.h"

class EnemiesScript;
class NumberScript;
class SwerveMovement;

namespace engine {
class Collider;
class ParticleEmitter;
class BoxCollider;
class AnimationController;
template <class T>
class TypeBuilder;
}  // namespace engine

// The player: its number and the digit rows that show it, its reactions to gates, obstacles
// and the finish gate, and its side of the boss fight. It sits on the player's own object,
// next to the player's NumberScript, SwerveMovement and collision box.
class CharacterScript : public Ostrale::Helpers::Singleton<CharacterScript> {
public:
    using ObjectHandle = engine::Handle<engine::SceneObject>;

    engine::Handle<EnemiesScript> enemiesScript;
    ObjectHandle finishPoint;
    ObjectHandle childCharacter;

    ObjectHandle firstRow;
    ObjectHandle secondRow;
    ObjectHandle thirdRow;
    ObjectHandle fourthRow;
    std::vector<ObjectHandle> firstRowList;
    std::vector<ObjectHandle> secondRowList;
    std::vector<ObjectHandle> thirdRowList;
    std::vector<ObjectHandle> fourthRowList;

    ObjectHandle camera1;
    ObjectHandle camera2;
    ObjectHandle camera3;
    bool _isFinish = false;
    glm::vec3 rotateVector{0.0f, 360.0f, 0.0f};
    ObjectHandle obstacleText;
    engine::Handle<engine::ParticleEmitter> turnParticle;
    engine::Handle<engine::ParticleEmitter> upgradeParicle;
    engine::Handle<engine::ParticleEmitter> ReSpawnExpolosion;
    std::int32_t punchCount = 6;
    std::int32_t hitOverCount = 1;
    ObjectHandle finishGate;
    float minusHealthValue = 0.0f;
    std::int32_t endNumberValue = 0;

    // Read by the enemy's attack routine: true while one of the player's blows is landing.
    bool CanAttack() const { return isAttack; }

    // Display.
    void CheckMyNumber();
    void TriggerAnim(const std::string& animName);
    void ChangeAnim(const std::string& animName, bool active);

    // Fight; most of these are reached by animation events and the enemy.
    void SetInvokeCam2();
    void SetCamVibration();
    void StartTheAttack();
    void AttackTheEnemies();
    void EndTheAttack();
    void SetCanAttack(bool isCanAttack);
    void TakeHit();
    void CheckMyNumberForFigth();

    // The player's number: the NumberScript on the player's own object (0 when it has none).
    std::int32_t Number() const;
    void SetNumber(std::int32_t value);

    // Fight parameters set at the finish gate, exposed for the fight panel and for checks.
    std::int32_t punchValue() const { return _punchValue; }
    std::int32_t myPunchCount() const { return _myPunchCount; }
    bool isStarted() const { return isStart; }
    bool canAttackNow() const { return canAttack; }
    // The digit value each row shows (first row = units).
    std::int32_t RowIndex(int row) const;

    static void Reflect(engine::TypeBuilder<CharacterScript>& type);

    void OnCreate() override;
    void OnFrame() override;
    void OnContactEnter(engine::Collider& other) override;
    void OnDestroyed() override;

private:
    void StartAnim();
    void OnStart();
    void LoadUpgradeState();

    void ToggleRow(bool firstRowBool, bool secondRowBool, bool thirdRowBool, bool fourthRowBool);
    void ChangeNumberObjects(int firstRowIndex, int secondRowIndex, int thirdRowIndex, int fourthRowIndex);
    void ChangeNumberObjectsForFight(int firstRowIndex, int secondRowIndex, int thirdRowIndex, int fourthRowIndex);
    void SetFalseNumbers();
    void SetNumberPosition(glm::vec3 firstRowPos, glm::vec3 secondRowPos, glm::vec3 thirdRowPos,
                           glm::vec3 fourthRowPos);
    void SetNumberScale();
    // Rows, indices and positions for a number of one to four digits; false otherwise.
    bool ShowDigits(std::int32_t number, bool forFight);
    // The loss goes to the fail report once per run, however many refreshes or blows find it.
    void ReportLoss();

    void CalculateCollection(int inComingNumber);
    void CalculateMultiplication(int inComingNumber);
    void CalculateDivision(int inComingNumber);

    void OnFinishGate();
    void OnFightStart();
    void SetTrueGloves();

    const std::vector<ObjectHandle>& RowList(int row) const;
    const ObjectHandle& RowObject(int row) const;
    bool IsShown(int row) const;
    engine::AnimationController* ShownAnimator(int row) const;
    SwerveMovement* Movement();

    std::int32_t _firstRowIndex = 0;
    std::int32_t _secondRowIndex = 0;
    std::int32_t _thirdRowIndex = 0;
    std::int32_t _fourthRowIndex = 0;
    bool isStart = false;
    bool isAttack = false;
    bool canAttack = false;
    std::int32_t _punchValue = 0;
    std::int32_t _myPunchCount = 6;

    engine::Handle<NumberScript> number_;
    engine::Handle<SwerveMovement> movement_;
    engine::Handle<engine::BoxCollider> box_;
    bool subscribed_ = false;
    bool lossReported_ = false;
};

#pragma once

#include <cstdint>
#include <glm/vec3.hpp>
#include <string>
#include <vector>

#include "core/Singleton.h"
#include "engine/Handle.h"
#include "engine/SceneObject.h"
#include "gameplay/DigitRows.h"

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
// next to the player's NumberScript, SwerveMovement and collision box. Its digit rows are the
// shared display (DigitRows); the player's digits run from the units upward.
class CharacterScript : public Ostrale::Helpers::Singleton<CharacterScript>, public DigitRows {
public:
    using ObjectHandle = engine::Handle<engine::SceneObject>;

    engine::Handle<EnemiesScript> enemiesScript;
    ObjectHandle finishPoint;
    ObjectHandle childCharacter;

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
    // Aims the fight camera for the number the player brings to the finish. Its three-quarter
    // view stands the player left of the screen's centre, beside the boss; a four-digit number
    // with its gloves is nearly as wide as the screen, so for one the camera looks along the
    // player's number instead, which centres it. Called at the finish gate, before the camera
    // blends in, so the fight's view never jumps as blows shorten the number.
    void FrameFight();

    // The player's number: the NumberScript on the player's own object (0 when it has none).
    std::int32_t Number() const;
    void SetNumber(std::int32_t value);

    // Fight parameters set at the finish gate, exposed for the fight panel and for checks.
    std::int32_t punchValue() const { return _punchValue; }
    std::int32_t myPunchCount() const { return _myPunchCount; }
    bool isStarted() const { return isStart; }
    bool canAttackNow() const { return canAttack; }

    static void Reflect(engine::TypeBuilder<CharacterScript>& type);

    void OnCreate() override;
    void OnFrame() override;
    void OnContactEnter(engine::Collider& other) override;
    void OnDestroyed() override;

private:
    void StartAnim();
    void OnStart();
    void LoadUpgradeState();

    void SetNumberScale();
    // The number faces the camera again: the display turn's rows and the body unturned.
    void ResetTurn();
    // Rows, indices and positions for a number of one to four digits; false otherwise.
    bool ShowDigits(std::int32_t number, bool forFight);
    // The loss goes to the fail report once per run, however many refreshes or blows find it.
    void ReportLoss();

    void CalculateCollection(int inComingNumber);
    void CalculateMultiplication(int inComingNumber);
    void CalculateDivision(int inComingNumber);

    void OnFinishGate();
    void OnFightStart();
    // The number boxes with one pair of gloves: the left glove of its leftmost digit and the
    // right glove of its rightmost, beside the glyphs. Every digit model carries a pair, but
    // the inner ones would sit in the narrow gaps between digits and show over their tops.
    // Laid again whenever the fight changes how many digits show.
    void SetTrueGloves();

    SwerveMovement* Movement();

    bool isStart = false;
    bool isAttack = false;
    bool canAttack = false;
    std::int32_t _punchValue = 0;
    std::string logLine_ = std::string(32, ' ');  // room for the fight's log line, made once
    std::int32_t _myPunchCount = 6;

    engine::Handle<NumberScript> number_;
    engine::Handle<SwerveMovement> movement_;
    engine::Handle<engine::BoxCollider> box_;
    bool subscribed_ = false;
    bool lossReported_ = false;
    bool glovesOn_ = false;  // the fight has begun: the outer gloves follow the digits shown
    glm::vec3 fightLookAt_{0.0f};  // the fight camera's own lookAtOffset, kept on first framing
    bool fightLookAtKept_ = false;
};

#pragma once

#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Handle.h"
#include "engine/Routine.h"
#include "engine/SceneObject.h"
#include "engine/particles/ParticleEmitter.h"
#include "gameplay/DigitRows.h"

class CharacterScript;
class NumberScript;

namespace engine {
template <class T>
class TypeBuilder;
}

// The boss at the end of a level: shows its own number on four digit rows (most significant
// digit first), strikes the player on a timer and is knocked away by the player's final kick.
// Its number is the NumberScript on its own object; its rows are the shared display (DigitRows).
class EnemiesScript : public engine::Behaviour, public DigitRows {
public:
    float attackTime = 0.0f;
    std::vector<engine::Handle<engine::SceneObject>> gloveList;
    // The least distance across from the outer digit's centre to a glove's: a long number
    // pushes the gloves out from where they are authored, so that they never sit on its end
    // digits. 0 leaves the gloves where they are.
    float gloveClearance = 0.0f;
    engine::Handle<CharacterScript> characterScript;
    std::vector<engine::Handle<engine::ParticleEmitter>> particleSystems;
    // How much one player blow takes off this enemy's number.
    int percentCount = 0;
    bool canAttack = false;
    // The player's number when it reached the fight; set by the player at the finish gate.
    int firsCharacterNumber = 0;

    void OnCreate() override;
    void OnFirstFrame() override;

    // "isBegin" and the first attack routine.
    void OnFightStart();
    // One attack at most: waits, then strikes at the first chance the fight allows. The
    // caller starts it on this enemy: `enemy.StartRoutine(enemy.HitTimer())`.
    engine::Routine HitTimer();
    void Attack();
    void AttackTheNumber();
    // The enemy's blow lands on the player.
    void OnAttack();
    void EndAttack();
    // A player blow lands on the enemy; the blow after the player's last punch knocks it out.
    void TakeHit();
    void TriggerAnim(const std::string& animName);

    static void Reflect(engine::TypeBuilder<EnemiesScript>& type);

private:
    void CheckMyNumber();
    void SetFalseGloveList();
    void PlaceGloves(int digitCount);
    void PlayKnockBack(const glm::vec3& p);
    void PlayLandingEffects();
    void ReportWin();

    int characternumber() const;
    int enemiesNumber() const;
    void SetEnemiesNumber(int value);

    int _firstNumber = 0;
    int counter = 0;
    int isFirst = 0;
    std::vector<glm::vec3> _gloveRest;  // the gloves' authored places, local to their parent
    engine::Handle<NumberScript> _numberScript;
};

#pragma once

#include <glm/glm.hpp>
#include <string>

#include "core/Singleton.h"
#include "services/Enum_Sounds.h"

namespace engine {
class SceneObject;
template <class T>
class TypeBuilder;
}  // namespace engine

// What the player hears and feels when something happens: sounds through the sound registry
// and a short vibration on hits and wins. Gameplay code tells it what happened and goes on;
// nothing here changes the game, so a scene without it plays the same, only quieter.
class GameFeedback : public Ostrale::Helpers::Singleton<GameFeedback> {
public:
    // How long the vibrations last, in milliseconds; designer data.
    int hitVibration = 40;
    int winVibration = 120;
    // The squash of the player's number when it changes, and the run camera's jolt on a hit.
    float bounceSeconds = 0.25f;
    glm::vec3 bounceSquash{1.3f, 0.75f, 1.3f};
    float shakeSeconds = 0.45f;
    // The floating text of a gate's result, rising from above the player's number.
    glm::vec3 floatFrom{0.0f, 2.4f, 0.0f};
    float floatRise = 1.4f;
    float floatSeconds = 0.8f;
    glm::vec4 riseColor{0.45f, 1.0f, 0.45f, 1.0f};
    glm::vec4 fallColor{1.0f, 0.4f, 0.35f, 1.0f};

    // A gate changed the number from `before` to `after`.
    void OnGate(const engine::SceneObject& gate, int before, int after);
    void OnObstacleHit(const engine::SceneObject& obstacle);
    // A barrier at the side of the lane shoved the player back towards it.
    void OnBarrierBump();
    void OnPunch();
    void OnKick();
    void OnPlayerHit();
    void OnCoins();
    // A purchase went through: coins fly from the price that was paid to the coin counter.
    void OnPurchase(const engine::SceneObject& price);
    // The kick sent the boss flying: its trail, a burst of coins and a closer camera.
    void OnKnockOut(const engine::SceneObject& boss);

    // A gate that makes the number larger; the genre colours these apart from the others.
    static bool IsGoodGate(const engine::SceneObject& gate, int value);

    static void Reflect(engine::TypeBuilder<GameFeedback>& type);

    void OnCreate() override;
    void OnDestroyed() override;

private:
    void Play(Ostrale::Core::Sounds::Enum_Sounds sound);
    void Vibrate(int milliseconds);
    void Bounce();
    void Shake();
    void BlowBurst(const char* effect);
    void HitBurst();
    void FloatText(engine::SceneObject& player, const std::string& text, const glm::vec4& color);
    void OnWin();
    void OnLose();
};

#pragma once

#include <glm/glm.hpp>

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

    // A gate changed the number from `before` to `after`.
    void OnGate(const engine::SceneObject& gate, int before, int after);
    void OnObstacleHit(const engine::SceneObject& obstacle);
    void OnPunch();
    void OnKick();
    void OnPlayerHit();
    void OnCoins();

    // A gate that makes the number larger; the genre colours these apart from the others.
    static bool IsGoodGate(const engine::SceneObject& gate, int value);

    static void Reflect(engine::TypeBuilder<GameFeedback>& type);

    void OnCreate() override;
    void OnDestroyed() override;

private:
    void Play(Ostrale::Core::Sounds::Enum_Sounds sound);
    void Vibrate(int milliseconds);
    void OnWin();
    void OnLose();
};

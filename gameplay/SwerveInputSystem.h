#pragma once

#include "core/Singleton.h"

namespace engine {
class Input;
template <class T>
class TypeBuilder;
}  // namespace engine

// Turns the pointer's horizontal movement into a drag amount, in raw screen pixels per
// frame; it reads the pointer in every game state.
class SwerveInputSystem : public Ostrale::Helpers::Singleton<SwerveInputSystem> {
public:
    float MoveFactorX() const { return _moveFactorX; }

    static void Reflect(engine::TypeBuilder<SwerveInputSystem>& type);

    void OnFrame() override;

private:
    float _lastFrameFingerPositionX = 0.0f;
    float _moveFactorX = 0.0f;
};

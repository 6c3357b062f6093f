/*
 * Each frame stores how far the pointer's x moved since the last one, for SwerveMovement to read.
 */
#include "gameplay/SwerveInputSystem.h"

#include "engine/Engine.h"
#include "engine/TypeRegistry.h"
#include "engine/input/Input.h"

void SwerveInputSystem::OnFrame() {
    const engine::Input& input = engine().System<engine::Input>();
    const float x = input.pointerPosition().x;
    if (input.pointerWentDown()) {
        // A press only sets the reference, so a new drag is not measured from where the last one
        // ended.
        _lastFrameFingerPositionX = x;
    } else if (input.pointerHeld()) {
        // Moving from 100 to 112 gives 12; holding still gives 0.
        _moveFactorX = x - _lastFrameFingerPositionX;
        _lastFrameFingerPositionX = x;
    } else if (input.pointerWentUp()) {
        _moveFactorX = 0.0f;
    }
}

void SwerveInputSystem::Reflect(engine::TypeBuilder<SwerveInputSystem>& type) {
    ENGINE_FIELDS(type, _lastFrameFingerPositionX, _moveFactorX);
}

ENGINE_REFLECT(SwerveInputSystem, "SwerveInputSystem") { SwerveInputSystem::Reflect(type); }

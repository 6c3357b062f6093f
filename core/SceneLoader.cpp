/*
 * Runs the scene load as a routine that polls the background operation once a frame and shows its
 * progress on a fill image.
 */
#include "core/SceneLoader.h"

#include <memory>

#include "engine/Engine.h"
#include "engine/SceneLoading.h"
#include "engine/TypeRegistry.h"

namespace {
// Lands exactly on the target instead of overshooting: with a step of 0.1 toward 0.9, 0.5 becomes
// 0.6 and 0.85 becomes 0.9.
float MoveToward(float current, float target, float maxDelta) {
    const float distance = target - current;
    if (distance <= maxDelta && distance >= -maxDelta) return target;
    return current + (distance > 0.0f ? maxDelta : -maxDelta);
}
}  // namespace

engine::Routine SceneLoader::LoadScene() {
    SetFill(0.0f);
    std::shared_ptr<engine::SceneLoadOperation> operation =
        engine().System<engine::SceneLoading>().LoadAsync(kTargetScene);
    // Held back before the first poll, so the new scene cannot replace this one while the bar is
    // short.
    operation->allowSceneActivation = false;
    float shown = 0.0f;
    while (!operation->isDone()) {
        shown = MoveToward(shown, operation->progress(), engine().time().deltaTime());
        SetFill(shown);
        if (shown >= 0.9f) {
            SetFill(1.0f);
            operation->allowSceneActivation = true;
        }
        co_await engine::NextFrame{};
    }
}

void SceneLoader::SetFill(float amount) {
    // Without an image the load still runs, just with no bar.
    if (targetFillImage) targetFillImage->SetFillAmount(amount);
}

ENGINE_REFLECT(SceneLoader, "SceneLoader") {
    ENGINE_FIELDS(type, targetSceneIndex, targetFillImage);
}

/*
 * Answers contact from a tagged object with a short tween away from the barrier, then a feedback
 * call.
 */
#include "gameplay/BarrierScript.h"

#include "engine/SceneObject.h"
#include "engine/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/tween/TweenSystem.h"
#include "gameplay/GameFeedback.h"

void BarrierScript::OnContactEnter(engine::Collider& other) {
    engine::SceneObject& player = other.object();
    if (!player.CompareTag("Character")) return;
    const glm::vec3 at = player.position();
    // The side comes from comparing positions: x -3 against a barrier at -2 ends at -5; equal x
    // moves towards +x.
    const float offset = at.x < object().position().x ? -2.0f : 2.0f;
    engine::Tweens(engine()).MoveTo(player, {at.x + offset, at.y, at.z + 1.0f}, 0.15f);
    if (GameFeedback* feedback = GameFeedback::Instance()) feedback->OnBarrierBump();
}

ENGINE_REFLECT(BarrierScript, "BarrierScript") {}

/*
 * Clamps a tagged object's x to the collider's world bounds on each contact callback, leaving y
 * and z alone.
 */
#include "gameplay/BarrierClamp.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/SceneObject.h"
#include "engine/TypeRegistry.h"
#include "engine/physics/BoxCollider.h"

void BarrierClamp::OnCreate() { box_ = object().FindComponent<engine::BoxCollider>(); }

void BarrierClamp::OnContactStay(engine::Collider& other) {
    engine::SceneObject& player = other.object();
    if (!player.CompareTag("Character")) return;
    // Looks again if creation found no box; without one nothing is clamped.
    if (!box_) box_ = object().FindComponent<engine::BoxCollider>();
    if (!box_) return;
    const engine::Bounds zone = box_->worldBounds();
    glm::vec3 at = player.position();
    // With a zone from -3 to 3, x = 4.2 becomes 3 and x = 1 stays.
    at.x = std::clamp(at.x, zone.min.x, zone.max.x);
    player.SetPosition(at);
    engine().log().Info("Character");
}

ENGINE_REFLECT(BarrierClamp, "BarrierClamp") {}

/*
 * Contacts with objects not tagged "Character" are ignored; the others play the state on each
 * listed controller, skipping empty handles.
 */
#include "gameplay/marevKorku.h"

#include "engine/SceneObject.h"
#include "engine/TypeRegistry.h"
#include "engine/animation/AnimationController.h"
#include "engine/physics/Collider.h"

void marevKorku::OnContactEnter(engine::Collider& other) {
    if (!other.object().CompareTag("Character")) return;
    for (const engine::Handle<engine::AnimationController>& animator : animators) {
        if (animator) animator->Play("korku");
    }
}

ENGINE_REFLECT(marevKorku, "marevKorku") {
    ENGINE_FIELDS(type, animators);
}

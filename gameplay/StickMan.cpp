/*
 * OnFrame raises the animator's isPunch flag on a tap, and Fight, registered as an operation by
 * name, lowers it.
 */
#include "gameplay/StickMan.h"

#include "engine/Engine.h"
#include "engine/TypeRegistry.h"
#include "engine/animation/AnimationController.h"
#include "engine/input/Input.h"

void StickMan::Fight() {
    engine().log().Info("asd");
    if (animator) animator->SetBool("isPunch", false);
    // Once this is set, OnFrame no longer turns a tap into a punch.
    isAnim = true;
}

void StickMan::OnFrame() {
    if (!IsFinish || !animator) return;
    animator->SetEnabled(true);
    if (engine().System<engine::Input>().pointerWentDown() && !isAnim) animator->SetBool("isPunch", true);
}

ENGINE_REFLECT(StickMan, "StickMan") {
    ENGINE_FIELDS(type, animator, isAnim).Operation("Fight", &StickMan::Fight);
}

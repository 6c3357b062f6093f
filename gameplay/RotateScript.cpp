#include "gameplay/RotateScript.h"

#include "engine/Engine.h"
#include "engine/EulerAngles.h"
#include "engine/SceneObject.h"
#include "engine/TypeRegistry.h"

void RotateScript::OnPhysicsTick() {
    // Inside a physics tick deltaTime is the fixed step, so the rate holds whatever the step.
    const glm::vec3 step = rotateVector * engine().time().deltaTime();
    object().SetLocalRotation(object().localRotation() * engine::EulerToQuat(step));
}

ENGINE_REFLECT(RotateScript, "RotateScript") {
    ENGINE_FIELDS(type, rotateVector);
}

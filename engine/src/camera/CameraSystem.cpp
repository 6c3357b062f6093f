#include "engine/camera/CameraSystem.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/EulerAngles.h"
#include "engine/PortableMath.h"
#include "engine/camera/Camera.h"
#include "engine/camera/CameraNoise.h"


namespace engine {

Camera* CameraSystem::mainCamera() const { return engine().scene().Active<Camera>().front(); }

void CameraSystem::OnSceneUnloading() {
    // The cameras leave one by one as the old scene unloads; the new scene's first live
    // camera is taken at once.
    live_.Reset();
    hadLive_ = false;
    blendElapsed_ = blendDuration_ = 0.0f;
}

VirtualCamera* CameraSystem::ChooseLive() const {
    VirtualCamera* best = nullptr;
    // The index lists them in the order they became active: the later of two equal wins.
    for (VirtualCamera* camera : engine().scene().Active<VirtualCamera>()) {
        if (!best || camera->priority >= best->priority) best = camera;
    }
    return best;
}

VirtualCamera::Pose CameraSystem::LivePose(VirtualCamera& camera) {
    VirtualCamera::Pose pose = camera.ComputePose();
    // The noise on the live camera's object, from the index: no search of the object's components.
    CameraNoise* noise = nullptr;
    for (CameraNoise* candidate : engine().scene().Active<CameraNoise>())
        if (&candidate->object() == &camera.object()) {
            noise = candidate;
            break;
        }
    if (noise) {
        noise->Advance(engine().time().deltaTime());
        pose.position += pose.rotation * noise->positionOffset();
        pose.rotation = glm::normalize(pose.rotation * EulerToQuat(noise->rotationOffset()));
    }
    return pose;
}

void CameraSystem::AfterLateTick() {
    Camera* main = mainCamera();
    VirtualCamera* chosen = ChooseLive();
    if (chosen != live_.Get()) {
        const bool blend = chosen && hadLive_ && main && blendTime > 0.0f;
        if (blend) blendFrom_ = {main->object().position(), main->object().rotation()};
        blendElapsed_ = 0.0f;
        blendDuration_ = blend ? blendTime : 0.0f;
        live_ = chosen;
        hadLive_ = hadLive_ || chosen;
    }
    if (cut_) {
        cut_ = false;
        blendElapsed_ = blendDuration_ = 0.0f;
    }
    if (!chosen || !main) return;
    VirtualCamera::Pose pose = LivePose(*chosen);
    if (blending()) {
        blendElapsed_ += engine().time().deltaTime();
        const float t = std::clamp(blendElapsed_ / blendDuration_, 0.0f, 1.0f);
        const float eased = t * t * (3.0f - 2.0f * t);
        pose.position = glm::mix(blendFrom_.position, pose.position, eased);
        pose.rotation = portable::Slerp(blendFrom_.rotation, pose.rotation, eased);
    }
    main->object().SetPosition(pose.position);
    main->object().SetRotation(pose.rotation);
}

}  // namespace engine

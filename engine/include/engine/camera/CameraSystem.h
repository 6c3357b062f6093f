#pragma once

#include <cstdint>
#include <vector>

#include "engine/EngineSystem.h"
#include "engine/Handle.h"
#include "engine/camera/VirtualCamera.h"

namespace engine {

class Camera;

// Chooses the live virtual camera and moves the main camera to it after every frame's late
// ticks.
//
// The live camera is the one with the highest priority among the virtual cameras that are
// enabled on active objects; between equal priorities the one that became active last wins.
// When the live camera changes, the main camera blends from the pose it had to the new
// camera's (moving) pose over `blendTime` seconds of game time, eased in and out; the very
// first live camera is taken at once. With no live camera the main camera stays where it is.
class CameraSystem : public EngineSystem {
public:
    explicit CameraSystem(Engine& engine) : EngineSystem(engine) {}

    void AfterLateTick() override;
    void OnSceneUnloading() override;

    float blendTime = 0.5f;

    // The main camera takes the live camera's pose at the end of the next frame at once, and a
    // blend under way ends there: for a view that is new rather than a move from the last one
    // (a level built in place of another, whose cameras went with it).
    void Cut() { cut_ = true; }

    // The first camera that became active and still is.
    Camera* mainCamera() const;
    VirtualCamera* liveCamera() const { return live_.Get(); }
    bool blending() const { return blendElapsed_ < blendDuration_; }

private:
    VirtualCamera* ChooseLive() const;
    VirtualCamera::Pose LivePose(VirtualCamera& camera);

    Handle<VirtualCamera> live_;
    bool hadLive_ = false;
    VirtualCamera::Pose blendFrom_;
    float blendElapsed_ = 0.0f;
    float blendDuration_ = 0.0f;
    bool cut_ = false;
};

}  // namespace engine

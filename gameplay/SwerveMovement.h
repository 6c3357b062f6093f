#pragma once

#include "engine/Behaviour.h"
#include "engine/Handle.h"

class SwerveInputSystem;

namespace engine {
class MeshDrawer;
template <class T>
class TypeBuilder;
}  // namespace engine

// Runs the player forward and swerves it by the drag during the gameplay state, keeping
// its sides inside the track.
class SwerveMovement : public engine::Behaviour {
public:
    float speed = 1.0f;
    bool isMovement = false;

    static void Reflect(engine::TypeBuilder<SwerveMovement>& type);

    void OnCreate() override;
    void OnDestroyed() override;

    // The steering's editor values, read by the level designers' tools.
    float SwerveSpeed() const { return swerveSpeed; }
    float MaxSwerveAmount() const { return maxSwerveAmount; }
    float ClampPositionX() const { return clampPositionx; }

private:
    void Movement();
    SwerveInputSystem* SwerveInputSystemThis() const;

    float swerveSpeed = 0.0f;
    float maxSwerveAmount = 1.0f;
    float clampPositionx = 1.0f;

    engine::Handle<engine::MeshDrawer> drawer_;
    bool subscribed_ = false;
};

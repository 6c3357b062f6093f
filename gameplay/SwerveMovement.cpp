/*
 * Steps the player forward and sideways each time the gameplay state raises its executed event.
 * Creation subscribes Movement to that event and destruction takes it off again. Each step reads
 * the drag from the swerve input, moves the object along its own axes, then holds its x inside the
 * track.
 */
#include "gameplay/SwerveMovement.h"

#include <algorithm>

#include "core/states/GamePlayState.h"
#include "engine/Engine.h"
#include "engine/SceneObject.h"
#include "engine/TypeRegistry.h"
#include "engine/render/MeshDrawer.h"
#include "gameplay/SwerveInputSystem.h"

using Ostrale::Core::States::GamePlayState;

void SwerveMovement::OnCreate() {
    isMovement = true;
    drawer_ = object().FindComponent<engine::MeshDrawer>();
    if (GamePlayState* gameplay = GamePlayState::Instance()) {
        gameplay->Gameplay_OnExecuted.Add(this, &SwerveMovement::Movement);
        subscribed_ = true;
    }
}

void SwerveMovement::OnDestroyed() {
    if (!subscribed_) return;
    // The instance is looked up again, since the state may be gone before this object is.
    if (GamePlayState* gameplay = GamePlayState::Instance()) gameplay->Gameplay_OnExecuted.Remove(this, &SwerveMovement::Movement);
    subscribed_ = false;
}

SwerveInputSystem* SwerveMovement::SwerveInputSystemThis() const { return SwerveInputSystem::Instance(); }

void SwerveMovement::Movement() {
    if (!isMovement) return;
    // Without a drawn mesh the player counts as having no width.
    const float width = drawer_ ? drawer_->worldBounds().size().x : 0.0f;
    const float frameTime = engine().time().deltaTime();
    const SwerveInputSystem* input = SwerveInputSystemThis();
    const float drag = input ? input->MoveFactorX() : 0.0f;
    // The limit is per frame, not per second: 0.02 s at swerveSpeed 0.5 with a drag of 200 gives
    // 2, cut to 1 by the default maxSwerveAmount.
    const float dx = std::clamp(frameTime * swerveSpeed * drag, -maxSwerveAmount, maxSwerveAmount);

    engine::SceneObject& self = object();
    self.SetPosition(self.position() + self.rotation() * glm::vec3(dx, 0.0f, speed * frameTime));

    // Written as two tests rather than std::clamp: a track narrower than the player gives a
    // lower bound above the upper one, and then the lower bound wins.
    glm::vec3 position = self.position();
    // The track is centred on x = 0 with clampPositionx as its half width: at 3, a player 1 wide
    // stays within -2.5 and 2.5.
    const float lower = width / 2.0f - clampPositionx;
    const float upper = clampPositionx - width / 2.0f;
    if (position.x < lower) {
        position.x = lower;
    } else if (position.x > upper) {
        position.x = upper;
    }
    self.SetPosition(position);
}

void SwerveMovement::Reflect(engine::TypeBuilder<SwerveMovement>& type) {
    // A negative maxSwerveAmount would put the lower bound of std::clamp above the upper one,
    // which is undefined.
    ENGINE_FIELDS(type, swerveSpeed, maxSwerveAmount, clampPositionx, speed, isMovement)
        .Check("maxSwerveAmount", [](double value) { return value >= 0.0; },
               "0 or more (it bounds a frame's step to either side)")
        .Check("speed", [](double value) { return value > 0.0; },
               "above 0 (at 0 or below the player never reaches the finish)");
}

ENGINE_REFLECT(SwerveMovement, "SwerveMovement") { SwerveMovement::Reflect(type); }

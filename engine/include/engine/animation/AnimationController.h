#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/animation/AnimationControllerReadout.h"
#include "engine/animation/AnimationStateMachine.h"

namespace engine {

class AnimationSystem;
class SceneObject;
template <class T>
class TypeBuilder;

// Plays a state machine on its scene object: clips move the object and its descendants and
// call operations of the object's behaviours through animation events. The animation system
// advances it once a frame on scaled time while it is enabled on an active object.
//
// Its state machine is given by resource path in the field "stateMachine". It starts in the
// default state at the first update after it becomes active; Play starts a state from its
// beginning at the next update. When it stops being active (its object switched off, or the
// controller disabled) it is rewound: the next activation starts over from the default state
// with the default parameter values. Values set while it is inactive are kept for that start,
// so a digit model that is switched on and given a bool at once starts with that bool.
//
// Every animation event whose time the playhead passed since the last update fires once, in
// time order, across loop wraps and transitions alike, however long the frame: a frame that
// covers three loops fires each loop's events. Each call reaches the enabled behaviours of the
// controller's own object inside the error boundary. An event that switches the object off or
// destroys it ends the update there.
//
// Unknown parameter or state names, and parameters used as the wrong kind, are logged as
// warnings naming the object and the state machine, and change nothing.
class AnimationController : public Component {
public:
    AnimationController();
    ~AnimationController() override;

    // Registers "stateMachine" and the read-only "playback" (state, time, parameters) with the
    // type registry; a member so that it may name the private fields.
    static void Reflect(TypeBuilder<AnimationController>& type);

    const std::shared_ptr<AnimationStateMachine>& stateMachine() const { return stateMachine_; }
    // Another state machine starts over with its own defaults at the next update.
    void SetStateMachine(std::shared_ptr<AnimationStateMachine> machine);

    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name) const;
    void RaiseTrigger(std::string_view name);
    void ClearTrigger(std::string_view name);
    bool IsTriggerRaised(std::string_view name) const;

    void Play(std::string_view stateName);

    // Null before the first update since the last activation.
    const AnimationState* currentState() const;
    // Of the current state; beyond 1 once a clip has looped or a one-shot clip has ended.
    double normalizedTime() const;
    bool inTransition() const { return fadeDuration_ > 0.0f; }

protected:
    void OnActivityChanged(bool activeAndEnabled) override;

private:
    friend class AnimationSystem;
    struct Binding {
        Handle<SceneObject> target;
        const AnimationCurve* curve = nullptr;
        glm::quat fadeFromRotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 fadeFromVector{0.0f};
    };
    struct Span {
        std::uint32_t begin = 0;
        std::uint32_t end = 0;
    };

    void Update(float deltaTime);
    bool AdvanceWithin(double clipSeconds, double realSeconds);
    bool FireEvents(double from, double to, bool includeFrom);
    void FireEvent(const AnimationClip& clip, const AnimationEvent& event);
    int FindTransition(double window, double& at) const;
    bool ExitPoint(float exitTime, double window, double& at) const;
    bool ConditionsHold(const AnimationTransition& transition) const;
    bool TakeTransition(int index);
    void Enter(int state, float fadeDuration);
    bool ApplyPose();
    bool StillRunning() const { return runSerial_ == serial_ && !destroyed(); }

    bool Prepare();
    void Rewind();
    void ResolveBindings();
    int ValueAt(int parameter) const;
    int ParameterFor(std::string_view name, AnimationParameterKind kind, const char* action) const;
    void Warn(const std::string& problem) const;

    std::shared_ptr<AnimationStateMachine> stateMachine_;
    AnimationControllerReadout readout_;

    // What values_ and bindings_ were made for; held so that it cannot be freed and another
    // machine take its address unnoticed.
    std::shared_ptr<const AnimationStateMachine> bound_;
    std::vector<int> values_;
    std::vector<Binding> bindings_;
    std::vector<Span> stateBindings_;
    bool warnedUnbound_ = false;

    bool started_ = false;
    int pendingPlay_ = -1;
    int state_ = -1;
    double time_ = 0.0;  // clip seconds since the state was entered, not wrapped
    bool fresh_ = true;  // nothing of the state has played yet: events at time_ still fire
    float fadeDuration_ = 0.0f;
    float fadeElapsed_ = 0.0f;
    // Changes whenever the controller is rewound, so an update whose event or pose switched
    // its own object off knows to stop.
    std::uint32_t serial_ = 0;
    std::uint32_t runSerial_ = 0;  // serial_ when the running update began
};

}  // namespace engine

#pragma once

#include <string>
#include <string_view>

#include "engine/Component.h"
#include "engine/Routine.h"

namespace engine {

class Collider;

// A component with game logic. The engine calls these hooks, each inside the error boundary;
// the order within a frame is documented in docs/engine.md.
//
// Creation runs when the object is first active in the hierarchy (at once for an active object
// that is being created). First frame runs once, before the behaviour's first physics or frame
// tick, and only while the behaviour is enabled on an active object; so do all the ticks.
class Behaviour : public Component {
public:
    virtual void OnCreate() {}
    virtual void OnFirstFrame() {}
    virtual void OnFrame() {}
    virtual void OnPhysicsTick() {}
    virtual void OnLateTick() {}
    virtual void OnContactEnter(Collider& /*other*/) {}
    virtual void OnContactStay(Collider& /*other*/) {}
    virtual void OnFocus(bool /*hasFocus*/) {}
    virtual void OnQuit() {}
    // Runs when the object is destroyed, for behaviours whose creation ran.
    virtual void OnDestroyed() {}

    // Runs the routine at once up to its first wait; the engine resumes it from then on.
    // A routine stops with its behaviour's object, and when that object is deactivated.
    void StartRoutine(Routine routine);
    void StopAllRoutines();

    // Calls the public operation `operation` (registered by name) after `seconds` of game time.
    void CallLater(std::string_view operation, float seconds);

    bool created() const { return created_; }
    bool firstFrameDone() const { return firstFrameDone_; }

private:
    friend class Scene;
    friend class SceneObject;
    bool created_ = false;
    bool firstFrameDone_ = false;
    bool firstFramePending_ = false;
};

}  // namespace engine

#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/Component.h"
#include "engine/Routine.h"

namespace engine {

class Collider;

// The three ticks, as bits: the scene keeps one list per tick of the behaviours whose type
// overrides it, so a frame costs nothing for the hooks a behaviour leaves empty.
enum TickHook : std::uint8_t { kPhysicsTickHook = 1, kFrameTickHook = 2, kLateTickHook = 4 };
inline constexpr std::uint8_t kAllTickHooks = kPhysicsTickHook | kFrameTickHook | kLateTickHook;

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

    // Which ticks T overrides. A hook that T redeclares out of reach (private or protected)
    // counts as overridden, since the base's is public and would be found otherwise.
    template <class T>
    static constexpr std::uint8_t TickHooksOf();

private:
    friend class Scene;
    friend class SceneObject;
    Behaviour* AsBehaviour() final { return this; }
    static constexpr std::uint8_t kHooksUnknown = 0x80;
    std::uint8_t tickHooks_ = kHooksUnknown;
    bool created_ = false;
    bool firstFrameDone_ = false;
    bool firstFramePending_ = false;
};

template <class T>
constexpr std::uint8_t Behaviour::TickHooksOf() {
    using Base = void (Behaviour::*)();
    std::uint8_t hooks = 0;
    if constexpr (requires { &T::OnPhysicsTick; }) {
        if constexpr (!std::is_same_v<decltype(&T::OnPhysicsTick), Base>) hooks |= kPhysicsTickHook;
    } else {
        hooks |= kPhysicsTickHook;
    }
    if constexpr (requires { &T::OnFrame; }) {
        if constexpr (!std::is_same_v<decltype(&T::OnFrame), Base>) hooks |= kFrameTickHook;
    } else {
        hooks |= kFrameTickHook;
    }
    if constexpr (requires { &T::OnLateTick; }) {
        if constexpr (!std::is_same_v<decltype(&T::OnLateTick), Base>) hooks |= kLateTickHook;
    } else {
        hooks |= kLateTickHook;
    }
    return hooks;
}

}  // namespace engine

/*
 * Reports each engine callback in the engine's log under the object's name. One-time events go
 * straight through Say, and repeating ones through SayTick with a counter for each kind, so one
 * kind reaching the limit does not silence the others.
 */
#include "LifecycleLogger.h"

#include <string>

#include "engine/Engine.h"
#include "engine/TypeRegistry.h"

ENGINE_REFLECT(LifecycleLogger, "LifecycleLogger") {
    ENGINE_FIELDS(type, frames);
}

void LifecycleLogger::OnCreate() {
    Say("create");
}
void LifecycleLogger::OnFirstFrame() {
    Say("first frame");
}
void LifecycleLogger::OnPhysicsTick() {
    SayTick("physics tick", physicsTicks_);
}
void LifecycleLogger::OnFrame() {
    SayTick("frame", frameTicks_);
}
void LifecycleLogger::OnLateTick() {
    SayTick("late tick", lateTicks_);
}
void LifecycleLogger::OnQuit() {
    Say("quit");
}
void LifecycleLogger::OnDestroyed() {
    Say("destroyed");
}

void LifecycleLogger::Say(const char* what) const {
    engine().log().Info(object().name() + " " + what);
}

void LifecycleLogger::SayTick(const char* what, int& count) const {
    // Counting stops at the limit, so a long run neither floods the log nor builds strings.
    if (count >= frames) return;
    // Raised before the line is built, so numbering starts at 1; a `frames` of zero or less logs
    // no ticks.
    ++count;
    engine().log().Info(object().name() + " " + what + " " + std::to_string(count));
}

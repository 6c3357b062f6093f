/*
 * Forwards a behaviour's routines and delayed calls to the engine's schedulers, passing the
 * behaviour itself as their owner.
 */
#include "engine/Behaviour.h"

#include "engine/Engine.h"

namespace engine {

void Behaviour::StartRoutine(Routine routine) { engine().routines().Start(*this, std::move(routine)); }

void Behaviour::StopAllRoutines() { engine().routines().StopAll(*this); }

void Behaviour::CallLater(std::string_view operation, float seconds) {
    engine().delayedCalls().Schedule(*this, operation, seconds);
}

}  // namespace engine

#pragma once

#include <deque>
#include <string>

#include "engine/Multicast.h"

class TraceWriter;

// Puts the game's own events in the trace: every state's entry and exit, and the level
// manager's four build events. It subscribes whenever a scene has been loaded, after the new
// scene's objects exist and before their creation callbacks run, so the start-up sequence is
// seen from its first event.
class GameEventTracer {
public:
    explicit GameEventTracer(TraceWriter& trace) : trace_(&trace) {}
    GameEventTracer(const GameEventTracer&) = delete;
    GameEventTracer& operator=(const GameEventTracer&) = delete;

    void SubscribeToLoadedScene();

private:
    // One traced event source: what it writes, and the operation the event list calls.
    struct Listener {
        TraceWriter* trace;
        const char* kind;
        std::string event;
        std::string state;  // empty for level events
        void Fire();
    };

    template <class S>
    void WatchState(engine::Multicast S::*entered, engine::Multicast S::*exited);
    void Watch(engine::Multicast& events, const char* kind, std::string event, std::string state);

    TraceWriter* trace_;
    // A deque keeps every listener where it is, as the event lists hold their addresses.
    std::deque<Listener> listeners_;
};

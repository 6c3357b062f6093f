#pragma once

#include <algorithm>
#include <vector>

#include "engine/Engine.h"

namespace Ostrale::Core::States {

// Which object of the state class T is T's Instance: the oldest one alive that is not
// retired, else the oldest one alive. Normally one game brain exists and its states are the
// instances. When the gameplay scene is loaded again, the new brain's states are made while
// the old ones still live; the old brain retires its states as its scene unloads, so the
// new scene's behaviours subscribe to the new states, and nothing keeps pointing at the old
// ones once they are freed.
//
// The list belongs to the engine the state was made in (two engines side by side each have
// their own game brain and states); a state made with no engine running joins a list of the
// class's own.
template <class T>
class StateInstances {
public:
    static T* Current() {
        const std::vector<T*>& live = List(engine::Engine::TryCurrent());
        for (T* state : live)
            if (!state->retired()) return state;
        return live.empty() ? nullptr : live.front();
    }
    static void Add(T* state) { List(state->engine()).push_back(state); }
    static void Remove(T* state) { std::erase(List(state->engine()), state); }

private:
    // A state may outlive its engine (a test's state machine made beside one): the list lets
    // its states know when it goes, so their removal does not reach into a dead engine.
    struct PerEngine : engine::EngineService {
        using EngineService::EngineService;
        PerEngine(const PerEngine&) = delete;
        PerEngine& operator=(const PerEngine&) = delete;
        ~PerEngine() override {
            for (T* state : live) state->ForgetEngine();
        }
        std::vector<T*> live;
    };
    static std::vector<T*>& List(engine::Engine* engine) {
        static std::vector<T*> withoutEngine;
        return engine ? engine->Service<PerEngine>().live : withoutEngine;
    }
};

}  // namespace Ostrale::Core::States

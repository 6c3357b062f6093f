#pragma once

#include <algorithm>
#include <vector>

namespace Ostrale::Core::States {

// Which object of the state class T is T's Instance: the oldest one alive that is not
// retired, else the oldest one alive. Normally one game brain exists and its states are the
// instances. When the gameplay scene is loaded again, the new brain's states are made while
// the old ones still live; the old brain retires its states as its scene unloads, so the
// new scene's behaviours subscribe to the new states, and nothing keeps pointing at the old
// ones once they are freed.
template <class T>
class StateInstances {
public:
    static T* Current() {
        for (T* state : live_)
            if (!state->retired()) return state;
        return live_.empty() ? nullptr : live_.front();
    }
    static void Add(T* state) { live_.push_back(state); }
    static void Remove(T* state) { std::erase(live_, state); }

private:
    static inline std::vector<T*> live_;
};

}  // namespace Ostrale::Core::States

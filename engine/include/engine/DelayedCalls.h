#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/Handle.h"

namespace engine {

class Behaviour;
class Engine;

// Operations called by name after a delay of game time, as editor wiring schedules them.
// A call whose behaviour was destroyed never runs.
class DelayedCalls {
public:
    explicit DelayedCalls(Engine& engine) : engine_(engine) {}

    // Raises std::invalid_argument when the behaviour's type has no such operation.
    void Schedule(Behaviour& target, std::string_view operation, float seconds);
    void Cancel(const Behaviour& target);
    void RunDue();
    std::size_t Count() const { return calls_.size(); }

private:
    struct Call {
        Behaviour* target;
        LifeTokenPtr token;
        // The type's own name of the operation: the registry is read-only once in use, so
        // scheduling a call copies no text.
        std::string_view operation;
        double dueAt;
        bool done = false;
    };
    Engine& engine_;
    std::vector<Call> calls_;
};

}  // namespace engine

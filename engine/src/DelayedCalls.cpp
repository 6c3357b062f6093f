/*
 * Queues operations to be called by name on a behaviour after a delay, and runs those that are due
 * in the order they were scheduled, not by due time.
 */
#include "engine/DelayedCalls.h"

#include <algorithm>
#include <stdexcept>

#include "engine/Behaviour.h"
#include "engine/Engine.h"
#include "engine/TypeRegistry.h"

namespace engine {

void DelayedCalls::Schedule(Behaviour& target, std::string_view operation, float seconds) {
    const TypeInfo* type = target.typeInfo();
    const OperationInfo* found = type ? type->FindOperation(operation) : nullptr;
    if (!found)
        throw std::invalid_argument("delayed call: " + target.typeName() + " has no operation '" +
                                    std::string(operation) + "'");
    calls_.push_back(Call{&target, target.lifeToken(), found->name, engine_.time().time() + static_cast<double>(seconds)});
}

// Only marks the calls: erasing here would shift the list under RunDue when a running operation
// cancels.
void DelayedCalls::Cancel(const Behaviour& target) {
    for (Call& call : calls_)
        if (call.target == &target) call.done = true;
}

void DelayedCalls::RunDue() {
    if (calls_.empty()) return;
    const double now = engine_.time().time();
    // Calls scheduled by a call that runs now wait for the next frame.
    const std::size_t count = calls_.size();
    for (std::size_t i = 0; i < count; ++i) {
        // The token is tested before the target is touched, because the target may be gone by now.
        if (calls_[i].done || !calls_[i].token->alive || calls_[i].dueAt > now) continue;
        calls_[i].done = true;
        // Copied out first, as the operation may schedule more calls and so reallocate calls_.
        Behaviour* target = calls_[i].target;
        const std::string_view operation = calls_[i].operation;
        Guard(engine_, "delayed call", [&] { CallOperation(*target, operation, Argument{}); });
    }
    std::erase_if(calls_, [](const Call& c) { return c.done || !c.token->alive; });
}

}  // namespace engine

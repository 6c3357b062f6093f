/*
 * Runs coroutines for behaviours: Start runs a routine to its first suspension, and ResumeDue
 * continues it in later frames once its wait is over. StopAll only marks entries, and a dead life
 * token makes them be passed over. The coroutine frames are destroyed at the end of ResumeDue, so
 * a routine may stop its own owner's routines while it runs.
 */
#include "engine/RoutineScheduler.h"

#include <algorithm>

#include "engine/Behaviour.h"
#include "engine/Engine.h"

namespace engine {

RoutineScheduler::~RoutineScheduler() {
    for (Entry& entry : entries_)
        if (entry.coroutine) entry.coroutine.destroy();
}

void RoutineScheduler::Start(Behaviour& owner, Routine routine) {
    Routine::HandleType coroutine = routine.Release();
    if (!coroutine) return;
    // An inactive or destroyed behaviour cannot start routines.
    if (owner.destroyed() || !owner.object().activeInHierarchy()) {
        coroutine.destroy();
        return;
    }
    entries_.push_back(Entry{&owner, owner.lifeToken(), coroutine});
    const std::size_t index = entries_.size() - 1;
    if (!Step(entries_[index])) entries_[index].finished = true;
}

void RoutineScheduler::StopAll(const Behaviour& owner) {
    for (Entry& entry : entries_)
        if (entry.owner == &owner) entry.finished = true;
}

std::size_t RoutineScheduler::Count() const {
    return static_cast<std::size_t>(
        std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.finished && e.token->alive; }));
}

bool RoutineScheduler::Step(Entry& entry) {
    Routine::HandleType coroutine = entry.coroutine;
    coroutine.resume();
    auto& promise = coroutine.promise();
    // The stored exception is taken out and rethrown inside Guard, the path a failing wait
    // condition takes too; the routine then counts as finished.
    if (promise.error) {
        std::exception_ptr error = std::exchange(promise.error, nullptr);
        Guard(engine_, "timed routine", [&] { std::rethrow_exception(error); });
        return false;
    }
    if (coroutine.done()) return false;
    Prepare(entry);
    return true;
}

void RoutineScheduler::Prepare(Entry& entry) {
    const RoutineWait& wait = entry.coroutine.promise().wait;
    entry.suspendedFrame = engine_.time().frameCount();
    // A wait of 2 seconds begun at time 10 is due from time 12 on. For the other kinds this is
    // just the current time, which IsDue does not read.
    entry.resumeAt = engine_.time().time() + (wait.kind == RoutineWait::Kind::Seconds ? wait.seconds : 0.0);
}

bool RoutineScheduler::IsDue(const Entry& entry) const {
    // Nothing resumes in the frame it suspended in.
    if (entry.suspendedFrame >= engine_.time().frameCount()) return false;
    const RoutineWait& wait = entry.coroutine.promise().wait;
    switch (wait.kind) {
        case RoutineWait::Kind::NextFrame:
            return true;
        case RoutineWait::Kind::Seconds:
            return engine_.time().time() >= entry.resumeAt;
        case RoutineWait::Kind::Condition: {
            bool met = false;
            // If Guard reports failure the routine counts as due, so it does not wait forever on a
            // condition that fails; an empty condition is met at once.
            if (!Guard(engine_, "timed routine", [&] { met = !wait.condition || wait.condition(); })) return true;
            return met;
        }
    }
    return true;
}

void RoutineScheduler::ResumeDue() {
    // Routines started during this pass land past count and wait for the next one.
    const std::size_t count = entries_.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (entries_[i].finished || !entries_[i].token->alive) continue;
        if (!IsDue(entries_[i])) continue;
        // Copy out: the routine may start others, which can move the vector.
        Entry entry = entries_[i];
        const bool running = Step(entry);
        Entry& stored = entries_[i];
        // Only the wait data is written back: StopAll may have marked the stored entry during the
        // step, and the older flag in the copy would undo that.
        stored.resumeAt = entry.resumeAt;
        stored.suspendedFrame = entry.suspendedFrame;
        if (!running) stored.finished = true;
    }
    // Frames of finished routines are freed here, never while one of them runs.
    for (Entry& entry : entries_)
        if ((entry.finished || !entry.token->alive) && entry.coroutine) {
            entry.coroutine.destroy();
            entry.coroutine = {};
        }
    std::erase_if(entries_, [](const Entry& e) { return !e.coroutine; });
}

}  // namespace engine

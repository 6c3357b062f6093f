#pragma once

#include <cstdint>
#include <vector>

#include "engine/Handle.h"
#include "engine/Routine.h"

namespace engine {

class Behaviour;
class Engine;

// Runs the timed routines of every behaviour, once a frame after the frame ticks.
class RoutineScheduler {
public:
    explicit RoutineScheduler(Engine& engine) : engine_(engine) {}
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;
    ~RoutineScheduler();

    void Start(Behaviour& owner, Routine routine);
    // Marks the owner's routines stopped; a routine that is running finishes its current
    // step and never resumes.
    void StopAll(const Behaviour& owner);
    void ResumeDue();
    std::size_t Count() const;

private:
    struct Entry {
        const Behaviour* owner;
        LifeTokenPtr token;
        Routine::HandleType coroutine;
        double resumeAt = 0.0;
        std::int64_t suspendedFrame = 0;
        bool finished = false;
    };
    // Runs one step of the routine; false when it ended.
    bool Step(Entry& entry);
    bool IsDue(const Entry& entry) const;
    void Prepare(Entry& entry);

    Engine& engine_;
    std::vector<Entry> entries_;
};

}  // namespace engine

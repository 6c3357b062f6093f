#pragma once

#include "engine/Behaviour.h"

// Logs its own life cycle so the smoke scene shows, in the log, the order in which the engine
// creates behaviours, runs first frames and ticks: "<name> create", "<name> first frame",
// "<name> physics tick 1", "<name> frame 1", "<name> late tick 1", ... for the first `frames`
// ticks of each kind, then "<name> quit" and "<name> destroyed".
class LifecycleLogger : public engine::Behaviour {
public:
    int frames = 3;

    void OnCreate() override;
    void OnFirstFrame() override;
    void OnPhysicsTick() override;
    void OnFrame() override;
    void OnLateTick() override;
    void OnQuit() override;
    void OnDestroyed() override;

private:
    void Say(const char* what) const;
    void SayTick(const char* what, int& count) const;

    int physicsTicks_ = 0;
    int frameTicks_ = 0;
    int lateTicks_ = 0;
};

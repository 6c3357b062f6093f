#pragma once

#include <cstdint>
#include <functional>

namespace engine {

// Game time for one engine. Scaled time is what gameplay, routines, delayed calls and tweens
// run on; unscaled time is the real frame time fed to the engine's Step.
class Clock {
public:
    // The frame time the current callback should use: the fixed step inside a physics tick,
    // the scaled frame time otherwise.
    float deltaTime() const { return inPhysicsTick_ ? fixedDeltaTime : scaledDelta_; }
    float unscaledDeltaTime() const { return unscaledDelta_; }
    double time() const { return inPhysicsTick_ ? fixedTime_ : time_; }
    double unscaledTime() const { return unscaledTime_; }
    std::int64_t frameCount() const { return frameCount_; }
    bool inPhysicsTick() const { return inPhysicsTick_; }

    float timeScale() const { return timeScale_; }
    // Negative scales are refused (they would run time backwards); NaN counts as 0.
    void SetTimeScale(float scale);
    std::function<void(float)> onTimeScaleChanged;

    float fixedDeltaTime = 0.02f;
    // Scaled time added to the physics accumulator in one frame is capped at this, so a
    // long frame does not start a spiral of ever more physics ticks.
    float maximumDeltaTime = 1.0f / 3.0f;
    // Display settings the game asks for; the window honours them, headless runs ignore them.
    int targetFrameRate = -1;
    int vSyncCount = 1;

private:
    friend class Engine;
    float scaledDelta_ = 0.0f;
    float unscaledDelta_ = 0.0f;
    double time_ = 0.0;
    double fixedTime_ = 0.0;
    double unscaledTime_ = 0.0;
    double accumulator_ = 0.0;
    std::int64_t frameCount_ = 0;
    float timeScale_ = 1.0f;
    bool inPhysicsTick_ = false;
};

}  // namespace engine

#include "engine/platform/FramePacer.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "engine/Clock.h"

namespace engine::platform {

namespace {
constexpr double kLongestFrame = 0.25;
constexpr double kRefreshRate = 60.0;
// A sleep ends up to the timer's slack late (50 us on Linux), more on a busy machine: the last
// stretch of a frame is waited out awake, which costs well under 1% of a core at 30 frames a second.
constexpr double kAwake = 0.0002;

double SecondsSince(std::uint64_t then) {
    return static_cast<double>(SDL_GetPerformanceCounter() - then) /
           static_cast<double>(SDL_GetPerformanceFrequency());
}
}  // namespace

FramePacer::FramePacer() : last_(SDL_GetPerformanceCounter()) {}

double FramePacer::FrameSeconds(int targetFrameRate, int vSyncCount) {
    if (vSyncCount > 0) return vSyncCount / kRefreshRate;
    return targetFrameRate > 0 ? 1.0 / targetFrameRate : 0.0;
}

float FramePacer::EndFrame(const Clock& clock) {
    return EndFrame(FrameSeconds(clock.targetFrameRate, clock.vSyncCount));
}

float FramePacer::EndFrame(double frame) {
    for (double left = frame - SecondsSince(last_); left > 0.0; left = frame - SecondsSince(last_)) {
        if (left > kAwake) std::this_thread::sleep_for(std::chrono::duration<double>(left - kAwake));
    }
    const std::uint64_t now = SDL_GetPerformanceCounter();
    const double elapsed =
        static_cast<double>(now - last_) / static_cast<double>(SDL_GetPerformanceFrequency());
    last_ = now;
    lastFrameSeconds_ = elapsed;
    return static_cast<float>(std::min(elapsed, kLongestFrame));
}

}  // namespace engine::platform

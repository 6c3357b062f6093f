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
double Seconds(std::uint64_t ticks) {
    return static_cast<double>(ticks) / static_cast<double>(SDL_GetPerformanceFrequency());
}
}  // namespace

FramePacer::FramePacer() : last_(SDL_GetPerformanceCounter()), due_(last_) {}

double FramePacer::FrameSeconds(int targetFrameRate, int vSyncCount) {
    if (vSyncCount > 0) return vSyncCount / kRefreshRate;
    return targetFrameRate > 0 ? 1.0 / targetFrameRate : 0.0;
}

float FramePacer::EndFrame(const Clock& clock) {
    return EndFrame(FrameSeconds(clock.targetFrameRate, clock.vSyncCount));
}

// A frame ends when it is due, a frame after the last one was due, not a frame after the last
// one ended: a sleep ends up to the timer's slack late (50 us on Linux, more on a busy machine),
// and the next frame is due that much sooner, so the rate is the one asked for on the whole
// without waiting out the last stretch awake. A loop that falls more than a frame behind starts
// counting again from now rather than hurrying to catch up.
float FramePacer::EndFrame(double frame) {
    const auto frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    due_ += static_cast<std::uint64_t>(frame * frequency);
    std::uint64_t now = SDL_GetPerformanceCounter();
    if (now < due_) {
        std::this_thread::sleep_for(std::chrono::duration<double>(Seconds(due_ - now)));
        now = SDL_GetPerformanceCounter();
    }
    if (frame <= 0.0 || Seconds(now - std::min(now, due_)) > frame) due_ = now;
    const double elapsed = Seconds(now - last_);
    last_ = now;
    lastFrameSeconds_ = elapsed;
    return static_cast<float>(std::min(elapsed, kLongestFrame));
}

}  // namespace engine::platform

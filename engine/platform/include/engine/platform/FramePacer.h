#pragma once

#include <cstdint>

namespace engine {
class Clock;
}

namespace engine::platform {

// Measures the real time of each frame and holds the loop to the rate the game asks for: with
// vertical sync, 60 frames a second divided by the sync count (the refresh of the phones the
// game is made for); without, the clock's target frame rate, if any. The pacing is kept even
// when the driver accepts a swap interval, as some (the offscreen driver) accept it and then
// do not wait; where the swap does wait, the pacer finds the time already spent.
class FramePacer {
public:
    FramePacer();

    // The seconds a frame should last, or 0 for as fast as the loop goes.
    static double FrameSeconds(int targetFrameRate, int vSyncCount);

    // Waits out the rest of the frame, then returns the real seconds since the previous call
    // (at most a quarter second, so a stall does not hand the game one huge step).
    float EndFrame(const Clock& clock);
    // The same with the frame's length given: 0 waits for nothing.
    float EndFrame(double frameSeconds);
    // The real length of the last frame, unclamped.
    double lastFrameSeconds() const { return lastFrameSeconds_; }

private:
    std::uint64_t last_;  // when the last frame ended
    std::uint64_t due_;   // when it was due to
    double lastFrameSeconds_ = 0.0;
};

}  // namespace engine::platform

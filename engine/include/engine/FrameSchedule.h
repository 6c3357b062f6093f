#pragma once

namespace engine {

// When to step the game on a platform that calls back at its display's rhythm (a browser's
// animation frames): at the frame rate the game asks for, never the display's, because the
// steering is computed per frame and a 120 Hz screen must play the same game as a 60 Hz one.
//
// Steps fall on a grid of the game's frame time, so a display whose refresh is no multiple of
// the frame rate (144 Hz for 30 frames a second) still gives the right number of frames a
// second. A platform that falls behind (a slow phone, a busy tab) steps at every callback and
// takes the grid up from there, rather than rushing to catch up frames it missed.
class FrameSchedule {
public:
    // 60 frames a second divided by the sync count with vertical sync; else the target frame
    // rate, or 0 (every callback) when there is none. The same rule as the desktop window's.
    static double FrameSeconds(int targetFrameRate, int vSyncCount);

    // Called at every display callback, `now` in seconds. Returns the frame time to step the
    // game with (the real time since the last step, at most a quarter second, and 1/60 s for
    // the very first), or 0 when this callback should not step.
    float Tick(double now, int targetFrameRate, int vSyncCount);

private:
    double lastStep_ = -1.0;
    double due_ = 0.0;
};

}  // namespace engine

#include "engine/FrameSchedule.h"

#include <algorithm>

namespace engine {

namespace {
constexpr double kRefreshRate = 60.0;
constexpr double kLongestFrame = 0.25;
constexpr float kFirstFrame = 1.0f / 60.0f;
// Display callbacks come a little early or late; without this slack a 60 Hz display running a
// 60 frames a second game would skip every callback that came a fraction too early.
constexpr double kSlack = 0.002;
}  // namespace

double FrameSchedule::FrameSeconds(int targetFrameRate, int vSyncCount) {
    if (vSyncCount > 0) return vSyncCount / kRefreshRate;
    return targetFrameRate > 0 ? 1.0 / targetFrameRate : 0.0;
}

float FrameSchedule::Tick(double now, int targetFrameRate, int vSyncCount) {
    const double frame = FrameSeconds(targetFrameRate, vSyncCount);
    if (lastStep_ < 0.0) {
        lastStep_ = now;
        due_ = now + frame;
        return kFirstFrame;
    }
    if (now + kSlack < due_) return 0.0f;
    const double elapsed = now - lastStep_;
    lastStep_ = now;
    // More than a frame behind: the grid starts again here.
    due_ = (now - due_ > frame ? now : due_) + frame;
    return static_cast<float>(std::clamp(elapsed, 0.0, kLongestFrame));
}

}  // namespace engine

/*
 * Keeps the boxes drawn in the latest frames, newest first, and joins those that a picture of a
 * given age has missed.
 */
#include "engine/render/PresentedParts.h"

#include <algorithm>

namespace engine {

void PresentedParts::Add(const ScreenBox& drawn, bool whole) {
    std::move_backward(frames_.begin(), frames_.end() - 1, frames_.end());
    frames_[0] = {drawn, whole};
    known_ = whole ? 1 : std::min(known_ + 1, kMostAge);
    // A part drawn over nothing known still leaves the frame unknown.
    if (!whole && known_ == 1) known_ = 0;
}

// Age 1 adds nothing, while age 3 joins the two newest boxes. The box grows from whatever the
// caller passes in `part`.
bool PresentedParts::Since(int age, ScreenBox& part) const {
    if (age < 1 || age > known_) return false;
    for (int i = 0; i < age - 1; ++i) {
        const Frame& frame = frames_[static_cast<std::size_t>(i)];
        if (frame.whole) return false;
        if (frame.drawn.empty()) continue;
        if (part.empty()) {
            part = frame.drawn;
        } else {
            part.min = glm::min(part.min, frame.drawn.min);
            part.max = glm::max(part.max, frame.drawn.max);
        }
    }
    return true;
}

}  // namespace engine

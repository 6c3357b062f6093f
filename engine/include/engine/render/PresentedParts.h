#pragma once

#include <array>

#include "engine/render/DrawList.h"

namespace engine {

// What the last few presented frames drew, for a back buffer that still holds an older frame's
// pixels: with a buffer age of N (the platform's promise that the back buffer shows the frame
// presented N swaps ago), a new frame that differs from the last one inside `part` is right
// when it redraws `part` and everything the N-1 frames since that one drew. Frames are
// recorded from the first one drawn whole; a whole frame in between, or an age reaching past
// what is recorded, leaves nothing to draw in part.
class PresentedParts {
public:
    static constexpr int kMostAge = 4;

    // Nothing presented is known any more (a new size, frames no longer followed).
    void Forget() { known_ = 0; }
    void AddWhole(glm::ivec2 size) { Add({{0, 0}, size}, true); }
    void AddPart(const ScreenBox& part) { Add(part, false); }

    // Grows `part` by what the frames since the one `age` swaps back drew; false when the
    // whole frame must be drawn (age 0 or beyond kMostAge, not that many frames recorded, or a
    // whole frame among them).
    bool Since(int age, ScreenBox& part) const;

private:
    void Add(const ScreenBox& drawn, bool whole);

    struct Frame {
        ScreenBox drawn;
        bool whole = false;
    };
    std::array<Frame, kMostAge> frames_{};  // frames_[0] the last presented
    int known_ = 0;
};

}  // namespace engine

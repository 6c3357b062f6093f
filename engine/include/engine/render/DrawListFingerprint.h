#pragma once

#include <cstdint>

#include "engine/render/DrawList.h"

namespace engine {

// A 64-bit digest of everything a back end reads from a draw list: the view, the light, the
// sky, the screen and canvas sizes and every instance, vertex, quad and batch. Two lists with
// the same digest draw the same picture (barring a collision, one in 2^64), so a window can
// leave a frame equal to the last one presented undrawn and unpresented, and a paused or
// idle game stops filling pixels while the game itself goes on stepping.
//
// A clock counts only while something drawn reads it: the UI's clock for a UI effect's
// animation, the world's (scaled, stopped while paused) for a game program on a body. A still
// frame would otherwise never repeat. A field added to the draw list, or to one of its
// elements, must be digested here too; the sizes checked in the source say when that is due.
class DrawListFingerprint {
public:
    static std::uint64_t Of(const DrawList& list);
    // The same digest but for what the mesh instances hold (their number counts) and the
    // world's clock: two lists that agree on it differ at most in where and how their bodies
    // are drawn, which DrawListDamage bounds on screen.
    static std::uint64_t OfAllButBodies(const DrawList& list);
};

}  // namespace engine

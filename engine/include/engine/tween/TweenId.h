#pragma once

#include <cstdint>

namespace engine {

// A slot in the tween system's pool and the generation of its occupant. Slots are reused;
// the generation changes every time, so an id kept after its tween ended reads as dead
// instead of reaching whatever tween took the slot next.
struct TweenId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;  // 0 is never handed out
};

}  // namespace engine

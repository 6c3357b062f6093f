#pragma once

namespace engine {

// One coordinate of a position, for tweens that move along a single axis and leave the
// others free for other code to change.
enum class Axis { X = 0, Y = 1, Z = 2 };

}  // namespace engine

#pragma once

namespace engine {

// How a rotation tween travels to its target Euler angles.
enum class RotationMode {
    // The shortest arc between the start and end orientations; never more than half a turn,
    // and a target equal to the start (e.g. (0, 360, 0) from rest) does not move at all.
    Shortest,
    // The Euler angles themselves are interpolated from the start's angles to the target's,
    // so (0, 360, 0) from rest is one whole turn and (0, 720, 0) two. The start's angles are
    // read in (-180, 180], so an object at rest whose rotation carries a little noise still
    // turns the whole way.
    Beyond360,
};

}  // namespace engine

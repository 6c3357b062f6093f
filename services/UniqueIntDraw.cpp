/*
 * Draws random integers without repeats by drawing again until an unused one comes up.
 */
#include "services/UniqueIntDraw.h"

#include <stdexcept>
#include <string>

namespace Ostrale::Scripts::Utilities {

// A negative bound becomes 0, which makes the first Next throw.
UniqueIntDraw::UniqueIntDraw(int bound) : bound_(bound < 0 ? 0 : bound) {}

int UniqueIntDraw::Next(engine::Random& random) {
    if (static_cast<int>(usedInts_.size()) >= bound_)
        throw std::runtime_error("[RandomUtility] Every unique int in [0, " + std::to_string(bound_) +
                                 ") was already handed out : " + std::to_string(usedInts_.size()));
    if (used_.empty()) used_.resize(static_cast<std::size_t>(bound_));
    // With a bound of 4 and 0, 1 and 3 used, only 2 ends the loop.
    int value = random.Range(0, bound_);
    while (used_[static_cast<std::size_t>(value)]) value = random.Range(0, bound_);
    used_[static_cast<std::size_t>(value)] = true;
    usedInts_.push_back(value);
    return value;
}

}  // namespace Ostrale::Scripts::Utilities

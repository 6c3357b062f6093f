#pragma once

#include <vector>

#include "engine/Random.h"

namespace Ostrale::Scripts::Utilities {

// Draws integers in [0, bound) that were not drawn before. The values handed out are kept in
// order in `usedInts`; a bit per value makes the "drawn before?" test constant time, so the
// draw stays fast however many values are out. Once all `bound` values are out, Next raises
// an error instead of drawing forever.
class UniqueIntDraw {
public:
    explicit UniqueIntDraw(int bound);

    int Next(engine::Random& random);
    const std::vector<int>& usedInts() const { return usedInts_; }
    int bound() const { return bound_; }

private:
    int bound_;
    std::vector<int> usedInts_;
    std::vector<bool> used_;  // sized on the first draw
};

}  // namespace Ostrale::Scripts::Utilities

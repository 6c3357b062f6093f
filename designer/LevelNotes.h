#pragma once

#include <string>
#include <vector>

#include "designer/BalanceSolver.h"
#include "designer/TrackModel.h"

// What a designer should hear of a level beside its best and worst routes: a gate or obstacle
// the player can never reach, a gate that loses
// every route through it (one that divides or multiplies by 0 or below) or changes nothing, a
// row with an obstacle in every lane, a boss of 0 or below, and why a level cannot be won or
// cannot be lost. Each note names
// the place along the track and the objects there, so the fix is found in the template.
struct LevelNote {
    float z = 0.0f;  // where along the track; the finish gate's for the fight
    std::string text;
};

class LevelNotes {
public:
    static std::vector<LevelNote> Find(const TrackModel& model, const BalanceSolver::Result& result);
    // The least number at the finish gate that wins the fight, or 0 when none up to the boss's
    // own number does (a stronger player always wins).
    static std::int32_t LeastWinningNumber(const TrackModel& model);
};

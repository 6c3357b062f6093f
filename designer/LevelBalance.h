#pragma once

#include <string>

#include "designer/BalanceSolver.h"
#include "designer/LevelNotes.h"
#include "designer/TrackModel.h"

// The balance of one level of the list: its measured track and the solver's answer.
struct LevelBalance {
    int index = 0;  // 1-based place in the level list
    TrackModel model;
    BalanceSolver::Result result;
    std::vector<LevelNote> notes;  // in track order

    bool CanBeWon() const { return result.best.Wins(); }
    bool CanBeLost() const { return !result.worst.Wins(); }
};

#pragma once

#include "designer/TrackModel.h"

class LevelSession;

// Measures a level for the balance solver by running it: the player runs its whole track
// without touching anything (its contact box switched off), while every gate, obstacle,
// barrier and squeeze of the level is watched tick by tick. What comes out is the level's
// own data as the game plays it (template placements, the obstacles' animations at the phase
// the run meets them, the player's speed and steering), so the solver never re-derives an
// animation or a transform.
class TrackSurvey {
public:
    // `session` must have been started; the survey runs it to past the finish gate.
    static TrackModel Run(LevelSession& session);

    // Things closer than this along z form one row: there is no room to change lanes between.
    static constexpr float kRowGap = 1.0f;
};

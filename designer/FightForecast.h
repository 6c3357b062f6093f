#pragma once

#include <cstdint>

#include "designer/TrackModel.h"

// The boss fight played by its rules from the number the player brings to the finish gate,
// with the player attacking at every chance it is given (an attack per enemy blow, or per
// two blows when it arrives weaker than the boss): the counters of both sides stepped blow by
// blow, never a guess at the outcome.
struct FightForecast {
    bool won = false;
    std::int32_t kickNumber = 0;  // the player's number when the kick lands (the win panel's)
    int blowsTaken = 0;           // enemy blows before the kick, or up to the losing one
    int coins = 0;                // what the win pays at the player's kick power

    static FightForecast Play(std::int32_t finishNumber, const PlayerSpec& player, const BossSpec& boss);
};

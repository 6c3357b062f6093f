#pragma once

#include <cstdint>

// What the finish gate turns the player's number into: how much each enemy blow takes off
// it, how many blows the player can take, and how much of its health bar one blow empties.
class FightParameters {
public:
    std::int32_t punchValue = 0;
    std::int32_t myPunchCount = 0;
    float minusHealthValue = 0.0f;

    // `blowsToTake` is what the player can take when it arrives at least as strong as the
    // enemy (the player's own count, which the finish gate leaves alone then).
    static FightParameters AtFinish(std::int32_t playerNumber, std::int32_t enemyNumber, std::int32_t percentCount,
                                    std::int32_t blowsToTake);
};

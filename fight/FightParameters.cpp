#include "fight/FightParameters.h"

#include <cmath>

FightParameters FightParameters::AtFinish(std::int32_t playerNumber, std::int32_t enemyNumber,
                                          std::int32_t percentCount, std::int32_t blowsToTake) {
    FightParameters fight;
    const float player = static_cast<float>(playerNumber);
    const float blow = static_cast<float>(percentCount);
    // The bar empties after playerNumber / percentCount blows; with either of them 0 there is
    // no such count, and the bar is left alone rather than stepped by an infinity.
    fight.minusHealthValue = (percentCount == 0 || playerNumber == 0) ? 0.0f : 1.0f / (player / blow);
    if (playerNumber < enemyNumber) {
        fight.punchValue = percentCount;
        fight.myPunchCount = 100;
        return fight;
    }
    // nearbyint rounds halves to the even neighbour; |playerNumber / 6| always fits.
    fight.punchValue = static_cast<std::int32_t>(std::nearbyint(player / 6.0f));
    fight.myPunchCount = blowsToTake;
    fight.minusHealthValue = 0.16f;
    return fight;
}

#include "designer/FightForecast.h"

#include "fight/FightParameters.h"
#include "gameplay/NumberMath.h"
#include "ui/CoinArithmetic.h"

FightForecast FightForecast::Play(std::int32_t finishNumber, const PlayerSpec& player, const BossSpec& boss) {
    FightForecast fight;
    const FightParameters parameters =
        FightParameters::AtFinish(finishNumber, boss.number, boss.percentCount, player.blowsToTake);
    const bool weaker = finishNumber < boss.number;
    std::int32_t number = finishNumber;
    std::int32_t punchCount = player.punchCount;
    std::int32_t blowsLeft = parameters.myPunchCount;
    int counter = 0;
    // Each pass is one attack of the player followed by the enemy's blows up to the next
    // attack it grants; the attack that takes the budget to 0 or below is the kick.
    for (;;) {
        punchCount -= 2;
        if (punchCount < 1) {
            fight.won = true;
            fight.kickNumber = number;
            fight.coins = CoinArithmetic::Reward(player.kickPower, number);
            return fight;
        }
        for (bool granted = false; !granted;) {
            number = NumberMath::Subtract(number, parameters.punchValue);
            blowsLeft -= 1;
            fight.blowsTaken += 1;
            if (number <= 0 || blowsLeft <= 0) return fight;
            if (!weaker) {
                granted = true;
            } else if (++counter == 2) {
                counter = 0;
                granted = true;
            }
        }
    }
}

#include <gtest/gtest.h>

#include "designer/FightForecast.h"

namespace {

TEST(FightForecastTest, AWeakerPlayerWinsOnlyAboveTwoThirdsOfTheBoss) {
    PlayerSpec player;
    player.kickPower = 3.2f;
    const BossSpec boss{30, 5, 1.0f};  // one sixth of 30 a blow
    const BossSpec tiny{2, 0, 1.0f};
    struct Case {
        BossSpec boss;
        int finish;
        bool won;
        int kickNumber;
        int coins;
    } cases[] = {
        {boss, 20, false, 0, 0},  // four blows of 5 empty it before the kick
        {boss, 21, true, 1, 3},   // just above two thirds: 1 left at the kick
        {boss, 29, true, 9, 28},
        {boss, 30, true, 20, 64},  // as strong as the boss: blows of a sixth of its own number
        {boss, 40, true, 26, 83},  // 40 - 2 x 7
        {tiny, 2, true, 2, 6},     // a sixth of 2 rounds to 0: the blows take nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.finish);
        const FightForecast fight = FightForecast::Play(c.finish, player, c.boss);
        EXPECT_EQ(fight.won, c.won);
        EXPECT_EQ(fight.kickNumber, c.kickNumber);
        EXPECT_EQ(fight.coins, c.coins);
    }
}

TEST(FightForecastTest, ALongerAttackBudgetMeansMoreBlowsToTake) {
    PlayerSpec player;
    player.kickPower = 3.2f;
    player.punchCount = 14;  // six punches, then the kick on the seventh attack
    player.blowsToTake = 6;
    const FightForecast fight = FightForecast::Play(60, player, BossSpec{30, 5, 1.0f});
    EXPECT_FALSE(fight.won);  // the sixth blow ends it through the blows it can take
    EXPECT_EQ(fight.blowsTaken, 6);
}

}  // namespace

#pragma once

#include <cstddef>
#include <string>

// The economy's arithmetic, kept sound for any stored value: balances and prices come from the
// preferences store, which a player can edit, so sums saturate at the int range instead of
// wrapping, and float results are brought into it before they become coins.
class CoinArithmetic {
public:
    static int Add(int a, int b);
    static int Subtract(int a, int b);
    // kickPower × number as a float product, truncated toward zero; NaN pays nothing and a
    // product beyond the int range pays the nearest end of it.
    static int Reward(float kickPower, int number);
    // The entry of a cycling list that a level number picks: its remainder by `count`, taken
    // non-negative so a negative level number still names an entry. `count` must not be 0.
    static std::size_t CycleIndex(int levelNumber, std::size_t count);
    // The value with one digit after the point, a half rounded away from zero ("3.2", "-0.5").
    static std::string OneDecimal(float value);
};

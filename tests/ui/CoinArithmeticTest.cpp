/*
 * Pins the coin calculations at the edges of their ranges, where plain int and float arithmetic
 * would overflow or have no defined result. Each test runs a table of inputs through functions
 * that need no engine.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

#include "ui/CoinArithmetic.h"

TEST(CoinArithmeticTest, SumsSaturateAtTheIntRange) {
    struct Case {
        int a, b, sum, difference;
    };
    // Signed overflow is undefined in C++, so the limit must be applied without overflowing first.
    // 20 - INT_MIN would be 2147483668, which is held at INT_MAX.
    const Case cases[] = {
        {50, 48, 98, 2},
        {INT_MAX - 10, 48, INT_MAX, INT_MAX - 58},
        {INT_MIN + 5, -10, INT_MIN, INT_MIN + 15},
        {20, INT_MIN, INT_MIN + 20, INT_MAX},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CoinArithmetic::Add(c.a, c.b), c.sum) << c.a << " + " << c.b;
        EXPECT_EQ(CoinArithmetic::Subtract(c.a, c.b), c.difference) << c.a << " - " << c.b;
    }
}

TEST(CoinArithmeticTest, RewardTruncatesTheFloatProductIntoRange) {
    struct Case {
        float kickPower;
        int number;
        int reward;
    };
    // Converting an out-of-range float to int is undefined, so infinity and NaN need fixed
    // answers. -7 x 3.2 = -22.4 truncates to -22, not down to -23.
    const Case cases[] = {
        {3.2f, 15, 48},
        {3.4f, 7, 23},  // 23.8 truncates toward zero
        {3.2f, -7, -22},
        {3.2f, INT_MAX, INT_MAX},
        {3.2f, INT_MIN, INT_MIN},
        {std::numeric_limits<float>::infinity(), 3, INT_MAX},
        {std::numeric_limits<float>::quiet_NaN(), 3, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CoinArithmetic::Reward(c.kickPower, c.number), c.reward) << c.kickPower << " x " << c.number;
}

TEST(CoinArithmeticTest, OneDecimalRoundsHalvesAwayFromZero) {
    struct Case {
        float value;
        const char* text;
    };
    // 3.25 and -0.25 are exact in binary and therefore true halves; rounding halves to even would
    // give 3.2 and -0.2.
    const Case cases[] = {
        {3.2f, "3.2"}, {3.2f + 0.2f, "3.4"}, {3.25f, "3.3"}, {-0.25f, "-0.3"}, {0.04f, "0.0"}, {12.0f, "12.0"},
    };
    for (const Case& c : cases) EXPECT_EQ(CoinArithmetic::OneDecimal(c.value), c.text) << c.value;
}

TEST(CoinArithmeticTest, CycleIndexStaysInTheList) {
    // C++ keeps the sign in a remainder: INT_MIN % 3 is -2, and adding 3 gives index 1.
    const std::pair<int, std::size_t> cases[] = {{1, 1}, {3, 0}, {-1, 2}, {INT_MIN, 1}};
    for (const auto& [level, index] : cases) EXPECT_EQ(CoinArithmetic::CycleIndex(level, 3), index) << level;
}

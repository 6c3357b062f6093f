#include "ui/CoinArithmetic.h"

#include <cassert>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>

namespace {

int Saturate(std::int64_t value) {
    constexpr std::int64_t low = std::numeric_limits<int>::min();
    constexpr std::int64_t high = std::numeric_limits<int>::max();
    return static_cast<int>(value < low ? low : (value > high ? high : value));
}

}  // namespace

int CoinArithmetic::Add(int a, int b) { return Saturate(std::int64_t{a} + b); }

int CoinArithmetic::Subtract(int a, int b) { return Saturate(std::int64_t{a} - b); }

int CoinArithmetic::Reward(float kickPower, int number) {
    const float product = kickPower * static_cast<float>(number);
    if (std::isnan(product)) return 0;
    // 2^31 is exact in float; every float below it truncates into the int range.
    constexpr float limit = 2147483648.0f;
    if (product >= limit) return std::numeric_limits<int>::max();
    if (product <= -limit) return std::numeric_limits<int>::min();
    return static_cast<int>(product);
}

std::size_t CoinArithmetic::CycleIndex(int levelNumber, std::size_t count) {
    assert(count > 0);
    const auto n = static_cast<std::int64_t>(count);
    const std::int64_t remainder = ((std::int64_t{levelNumber} % n) + n) % n;
    return static_cast<std::size_t>(remainder);
}

// A float widened to double has room for the factor 10 without rounding, so a tie in the
// tenths is a true tie and std::round settles it away from zero.
std::string CoinArithmetic::OneDecimal(float value) {
    char buffer[64];
    const double tenths = std::round(static_cast<double>(value) * 10.0);
    if (!std::isfinite(tenths) || std::fabs(tenths) >= 1e15) {
        std::snprintf(buffer, sizeof buffer, "%.1f", static_cast<double>(value));
        return buffer;
    }
    const auto whole = static_cast<long long>(tenths);
    const long long magnitude = whole < 0 ? -whole : whole;
    std::snprintf(buffer, sizeof buffer, "%s%lld.%lld", whole < 0 ? "-" : "", magnitude / 10, magnitude % 10);
    return buffer;
}

#pragma once

#include <cstdint>

// The player's number is 32-bit two's complement and wraps on overflow, as a gate that
// overflows must lose the run rather than stop the game. The wrapping is done in unsigned
// arithmetic, where it is defined; division has the two cases that have no true result.
class NumberMath {
public:
    static std::int32_t Add(std::int32_t a, std::int32_t b) {
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
    }
    static std::int32_t Subtract(std::int32_t a, std::int32_t b) {
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
    }
    static std::int32_t Multiply(std::int32_t a, std::int32_t b) {
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(b));
    }
    // Truncates toward zero. A divisor of 0 gives 0 (the gate empties the number), and
    // INT32_MIN / -1 wraps back to INT32_MIN, the two's-complement result.
    static std::int32_t Divide(std::int32_t a, std::int32_t b) {
        if (b == 0) return 0;
        if (b == -1) return Subtract(0, a);
        return a / b;
    }
    // Digits of |n| in decimal with n > 0; 0 for n <= 0.
    static int DigitCount(std::int32_t n) {
        int count = 0;
        for (; n > 0; n /= 10) ++count;
        return count;
    }
};

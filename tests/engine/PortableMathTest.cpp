#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/PortableMath.h"

namespace portable = engine::portable;

namespace {

// Distance in units in the last place between two finite floats of the same sign.
int64_t UlpDistance(float a, float b) {
    // Neighbouring floats of one sign have neighbouring integer patterns: 1.0f is 0x3f800000 and
    // the next float 0x3f800001, a distance of 1. The subtraction is done in 64 bits so that it
    // cannot overflow.
    return std::abs(static_cast<int64_t>(std::bit_cast<int32_t>(a)) - std::bit_cast<int32_t>(b));
}

}  // namespace

// The bits every platform must produce. Most arguments here are ones where the desktop's C
// library and the browser build's round differently; a change of compiler flags that lets the
// compiler fuse or reorder the arithmetic shows here first.
TEST(PortableMath, GivesTheSameBitsOnEveryPlatform) {
    struct FloatCase {
        const char* function;
        float (*f)(float);
        float x;
        uint32_t bits;
    };
    const FloatCase floats[] = {
        {"Sin", portable::Sin, 0x1.ebb3d2p-6f, 0x3cf5d076u},
        {"Sin", portable::Sin, 1234.5f, 0x3e14e299u},
        {"Cos", portable::Cos, 0x1.9ebb7ap-1f, 0x3f3081d3u},
        {"Cos", portable::Cos, -7.125f, 0x3f2a8637u},
        {"Acos", portable::Acos, 0x1.13bp-4f, 0x3fc070afu},
        {"Asin", portable::Asin, 0x1.f59eccp-8f, 0x3bfad007u},
        {"Exp2", portable::Exp2, -3.7f, 0x3d9d9624u},
    };
    for (const FloatCase& c : floats)
        EXPECT_EQ(std::bit_cast<uint32_t>(c.f(c.x)), c.bits) << c.function << "(" << c.x << ")";
    EXPECT_EQ(std::bit_cast<uint32_t>(portable::Atan2(0x1.b8dd4cp-5f, 1.2345f)), 0x3d32726au);

    struct DoubleCase {
        double (*f)(double);
        double x;
        uint64_t bits;
    };
    const DoubleCase doubles[] = {
        {portable::Sin, 0x1.89cc0f9999999p-6, 0x3f989c25ac947f75u},
        {portable::Sin, 1234.5678, 0x3fb3fa00084ee3ddu},
        {portable::Cos, -98765.4321, 0x3feff8afef125a18u},
    };
    for (const DoubleCase& c : doubles) EXPECT_EQ(std::bit_cast<uint64_t>(c.f(c.x)), c.bits) << c.x;

    // A turn about an axis is made of the bits Sin and Cos give for the half angle, in each
    // quarter of the circle and at a zero angle of either sign (the zeros take the axis's signs).
    const glm::vec3 axis(0.6f, -0.8f, 0.0f);
    for (const float angle : {0.0f, -0.0f, 0.7f, 4.0f, 6.5f, -2.9f}) {
        const float half = angle * 0.5f;
        const glm::quat expected(portable::Cos(half), axis * portable::Sin(half));
        const glm::quat made = portable::AngleAxis(angle, axis);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(std::bit_cast<uint32_t>(made[i]), std::bit_cast<uint32_t>(expected[i])) << angle << " [" << i << "]";
    }
}

// Within one unit in the last place of the true value (long double's functions) over a sweep of
// the ranges the game uses: angles of a few turns, arc functions over [-1, 1], ease exponents.
TEST(PortableMath, StaysWithinOneUlpOfTheTrueValue) {
    struct Sweep {
        const char* function;
        float (*f)(float);
        long double (*reference)(long double);
        float from, to;
    };
    const Sweep sweeps[] = {
        {"Sin", portable::Sin, [](long double x) { return std::sin(x); }, -40.0f, 40.0f},
        {"Cos", portable::Cos, [](long double x) { return std::cos(x); }, -40.0f, 40.0f},
        {"Asin", portable::Asin, [](long double x) { return std::asin(x); }, -1.0f, 1.0f},
        {"Acos", portable::Acos, [](long double x) { return std::acos(x); }, -1.0f, 1.0f},
        {"Atan2", [](float y) { return portable::Atan2(y, 0.75f); },
         [](long double y) { return std::atan2(y, 0.75L); }, -50.0f, 50.0f},
        {"Exp2", portable::Exp2, [](long double x) { return std::exp2(x); }, -20.0f, 20.0f},
    };
    // One more than 200000, so the steps divide the range evenly and both ends are tested. For the
    // arc functions the last x is exactly 1, the edge of their domain.
    constexpr int kSteps = 200001;
    for (const Sweep& s : sweeps) {
        int64_t worst = 0;
        float worstAt = s.from;
        for (int i = 0; i < kSteps; ++i) {
            const float x = s.from + (s.to - s.from) * static_cast<float>(i) / (kSteps - 1);
            // The reference is rounded to float once, at the end, which gives the nearest float to
            // compare with.
            const float expected = static_cast<float>(s.reference(x));
            const float actual = s.f(x);
            // The equality test comes first because 0.0 and -0.0 are equal, yet their patterns lie
            // 2147483648 apart.
            const int64_t distance = expected == actual ? 0 : UlpDistance(expected, actual);
            if (distance > worst) worst = distance, worstAt = x;
        }
        EXPECT_LE(worst, 1) << s.function << " at " << worstAt;
    }
    for (double x : {1e-9, 0.5, 3.0, 1000.25, -123456.75}) {
        // An absolute bound, since sine and cosine never exceed 1. Doubles just below 1 are about
        // 1.1e-16 apart, so 4e-16 allows fewer than four such steps.
        EXPECT_NEAR(portable::Sin(x), static_cast<double>(std::sin(static_cast<long double>(x))), 4e-16);
        EXPECT_NEAR(portable::Cos(x), static_cast<double>(std::cos(static_cast<long double>(x))), 4e-16);
    }
}

TEST(PortableMath, HandlesTheEdgesAsTheCLibraryDoes) {
    constexpr float kInf = std::numeric_limits<float>::infinity();
    constexpr float kPi = 3.14159265f;
    struct Atan2Case {
        float y, x, expected;
    };
    // The signs of zeros matter here: with y = 0.0 and x = -0.0 the angle is pi, while -0.0 and
    // -1.0 give -pi.
    const Atan2Case quadrants[] = {
        {0.0f, 0.0f, 0.0f},    {-0.0f, 0.0f, -0.0f},         {0.0f, -0.0f, kPi},
        {-0.0f, -1.0f, -kPi},  {1.0f, 0.0f, kPi / 2},        {-1.0f, -0.0f, -kPi / 2},
        {kInf, kInf, kPi / 4}, {-kInf, -kInf, -3 * kPi / 4}, {3.0f, kInf, 0.0f},
        {3.0f, -kInf, kPi},    {-kInf, 2.0f, -kPi / 2},      {1.0f, -1.0f, 3 * kPi / 4},
    };
    for (const Atan2Case& c : quadrants) {
        const float angle = portable::Atan2(c.y, c.x);
        EXPECT_EQ(angle, c.expected) << "Atan2(" << c.y << ", " << c.x << ")";
        // EXPECT_EQ accepts 0.0 for -0.0, so the sign is checked separately.
        EXPECT_EQ(std::signbit(angle), std::signbit(c.expected)) << "Atan2(" << c.y << ", " << c.x << ")";
    }
    EXPECT_TRUE(std::isnan(portable::Atan2(std::nanf(""), 1.0f)));
    // Just outside [-1, 1] the answer is NaN; the argument is not clamped to the domain.
    EXPECT_TRUE(std::isnan(portable::Asin(1.0001f)));
    EXPECT_TRUE(std::isnan(portable::Acos(-1.5f)));
    EXPECT_EQ(portable::Acos(1.0f), 0.0f);
    EXPECT_EQ(portable::Asin(-1.0f), -kPi / 2);
    EXPECT_TRUE(std::isnan(portable::Sin(kInf)));
    EXPECT_TRUE(std::isnan(portable::Cos(std::nan(""))));
    // The largest float lies just below 2^128, so 2^200 overflows to infinity.
    EXPECT_EQ(portable::Exp2(200.0f), kInf);
    // Far below the smallest positive float, 2^-149, so the result is zero.
    EXPECT_EQ(portable::Exp2(-200.0f), 0.0f);
    // The smallest positive float itself. It is denormal, so arithmetic that flushes such values
    // to zero fails here.
    EXPECT_EQ(portable::Exp2(-149.0f), std::numeric_limits<float>::denorm_min());
    EXPECT_EQ(portable::Exp2(10.0f), 1024.0f);
}

TEST(PortableMath, QuaternionHelpersMatchGlm) {
    const glm::vec3 axis = glm::normalize(glm::vec3(1, 2, -0.5f));
    for (float angle : {0.0f, 0.3f, 1.57f, 3.0f, -2.2f}) {
        const glm::quat ours = portable::AngleAxis(angle, axis);
        const glm::quat theirs = glm::angleAxis(angle, axis);
        // A quaternion and its negative are the same rotation, but comparing components also
        // demands the same sign as glm.
        for (int i = 0; i < 4; ++i) EXPECT_NEAR(ours[i], theirs[i], 1e-7f) << angle;
    }
    const glm::quat from = glm::angleAxis(0.4f, axis);
    // The far side of the sphere (the short way round is taken), an ordinary pair, and a pair
    // close enough for the linear fallback.
    for (const glm::quat& to : {-glm::angleAxis(2.5f, glm::vec3(0, 1, 0)),
                                glm::angleAxis(-1.0f, glm::vec3(1, 0, 0)), glm::angleAxis(0.4001f, axis)}) {
        // Includes both ends, where the result must still match glm's choice of sign.
        for (float t : {0.0f, 0.25f, 0.5f, 1.0f}) {
            const glm::quat ours = portable::Slerp(from, to, t);
            const glm::quat theirs = glm::slerp(from, to, t);
            for (int i = 0; i < 4; ++i) EXPECT_NEAR(ours[i], theirs[i], 2e-7f) << t;
        }
    }
}

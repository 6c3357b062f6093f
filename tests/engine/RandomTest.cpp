/*
 * Exercises the engine's Random through fixed seeds, so each run draws the same numbers and a
 * failure can be repeated. One group of tests pins exact outputs and reseeding; the rest draw
 * thousands of values and check bounds, coverage and averages. A Random carries its state from
 * call to call, so results depend on the seed and on the order of earlier draws. Adding a draw in
 * the middle of a test shifts the values after it.
 */
#include "engine/Random.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <map>
#include <vector>

#include <gtest/gtest.h>

namespace engine {
namespace {

// Pinned results: any change to the generator or the range mapping breaks replays recorded
// on another machine, so it has to show up here.
TEST(RandomTest, SeedGivesPinnedSequence) {
    Random random(42);
    std::vector<int> small;
    for (int i = 0; i < 8; ++i) small.push_back(random.Range(0, 100));
    EXPECT_EQ(small, (std::vector<int>{8, 37, 68, 92, 99, 76, 71, 85}));

    // Reseeding here keeps the full-range values independent of how many draws the block above
    // made.
    random.Seed(42);
    std::vector<int> full;
    for (int i = 0; i < 4; ++i) full.push_back(random.Range(INT_MIN, INT_MAX));
    EXPECT_EQ(full, (std::vector<int>{-1787294931, -519775867, 773280561, 1824042310}));

    random.Seed(7);
    EXPECT_FLOAT_EQ(random.Value(), 0.70057646f);
    EXPECT_FLOAT_EQ(random.Value(), 0.27875121f);
}

TEST(RandomTest, ReseedingRestartsTheSequenceAndSeedsDiffer) {
    // Mixes three kinds of draw, 48 values in all, so state left over by one kind after a reseed
    // would show up in the others.
    auto draw = [](Random& random) {
        std::vector<float> values;
        for (int i = 0; i < 16; ++i) {
            values.push_back(random.Value());
            values.push_back(static_cast<float>(random.Range(-1000, 1000)));
            values.push_back(random.InsideUnitSphere().y);
        }
        return values;
    };
    Random random(123);
    const std::vector<float> first = draw(random);
    random.Seed(123);
    EXPECT_EQ(draw(random), first);
    random.Seed(124);
    EXPECT_NE(draw(random), first);
}

// One half-open range: min can be drawn, max cannot. The name becomes the suffix of the test's
// name, so it has to be unique and made of letters, digits or underscores.
struct IntRangeCase {
    const char* name;
    int min;
    int max;
};

class RandomIntRangeTest : public testing::TestWithParam<IntRangeCase> {};

TEST_P(RandomIntRangeTest, StaysInsideHalfOpenRangeAndCoversIt) {
    const int min = GetParam().min;
    const int max = GetParam().max;
    Random random(9);
    // Widened before subtracting, since INT_MAX - INT_MIN is 4294967295 and would overflow int.
    const int64_t span = static_cast<int64_t>(max) - min;
    constexpr int kDraws = 20000;
    std::map<int, int> counts;
    bool negative = false;
    bool positive = false;
    for (int i = 0; i < kDraws; ++i) {
        const int value = random.Range(min, max);
        ASSERT_GE(value, min);
        ASSERT_LT(value, max);
        negative |= value < 0;
        positive |= value > 0;
        // Wide ranges are not counted, as 20000 draws cannot cover them.
        if (span <= 16) ++counts[value];
    }
    if (span <= 16) {
        ASSERT_EQ(static_cast<int64_t>(counts.size()), span);
        // For Digits this is 20000 / 10 = 2000, so each digit may come up 1700 to 2300 times.
        const double expected = static_cast<double>(kDraws) / static_cast<double>(span);
        for (const auto& [value, count] : counts) EXPECT_NEAR(count, expected, expected * 0.15) << value;
    } else if (min < 0 && max > 0) {
        EXPECT_TRUE(negative && positive);
    }
}

INSTANTIATE_TEST_SUITE_P(Ranges, RandomIntRangeTest,
                         testing::Values(IntRangeCase{"Single", 0, 1}, IntRangeCase{"Digits", 0, 10},
                                         IntRangeCase{"AcrossZero", -3, 2},
                                         IntRangeCase{"TopOfInt", INT_MAX - 3, INT_MAX},
                                         IntRangeCase{"BottomOfInt", INT_MIN, INT_MIN + 5},
                                         IntRangeCase{"WholeInt", INT_MIN, INT_MAX},
                                         IntRangeCase{"Million", -1000000, 1000000}),
                         [](const testing::TestParamInfo<IntRangeCase>& range) { return range.param.name; });

// With no value to pick, the first argument comes back even when it is the larger: Range(9, 3)
// gives 9.
TEST(RandomTest, EmptyIntRangeReturnsMin) {
    Random random(1);
    EXPECT_EQ(random.Range(7, 7), 7);
    EXPECT_EQ(random.Range(9, 3), 9);
    EXPECT_EQ(random.Range(INT_MAX, INT_MIN), INT_MAX);
}

TEST(RandomTest, FloatRangeStaysBetweenItsEnds) {
    // Includes a reversed pair and one whose width, twice FLT_MAX, does not fit in a float, so
    // computing b - a directly would give infinity.
    const std::vector<std::pair<float, float>> ranges{{0.0f, 1.0f},  {0.1f, 0.7f},        {-2.5f, 7.0f},
                                                      {5.0f, -5.0f}, {-FLT_MAX, FLT_MAX}, {1e30f, FLT_MAX}};
    Random random(3);
    for (const auto& [a, b] : ranges) {
        for (int i = 0; i < 5000; ++i) {
            const float value = random.Range(a, b);
            ASSERT_TRUE(std::isfinite(value)) << a << ".." << b;
            ASSERT_GE(value, std::min(a, b)) << a << ".." << b;
            // Unlike the int range, the upper end itself is allowed here, since rounding can land
            // on it.
            ASSERT_LE(value, std::max(a, b)) << a << ".." << b;
        }
    }
    EXPECT_EQ(random.Range(2.5f, 2.5f), 2.5f);
}

TEST(RandomTest, ValueStaysInUnitInterval) {
    Random random(4);
    double sum = 0;
    constexpr int kDraws = 20000;
    for (int i = 0; i < kDraws; ++i) {
        const float value = random.Value();
        ASSERT_GE(value, 0.0f);
        ASSERT_LE(value, 1.0f);
        sum += value;
    }
    EXPECT_NEAR(sum / kDraws, 0.5, 0.01);
}

// A direction scaled by a uniform radius would also stay inside the ball, but would put half
// the points within radius 0.5 instead of an eighth.
TEST(RandomTest, InsideUnitSphereFillsTheBallUniformly) {
    Random random(5);
    constexpr int kDraws = 20000;
    int inner = 0;
    glm::dvec3 sum(0.0);
    for (int i = 0; i < kDraws; ++i) {
        const glm::vec3 p = random.InsideUnitSphere();
        ASSERT_LE(glm::length(p), 1.0f);
        if (glm::length(p) < 0.5f) ++inner;
        sum += glm::dvec3(p);
    }
    // Volume grows with the cube of the radius, so 0.5 cubed, or 0.125, of the points belong
    // inside: about 2500 of 20000, give or take 300.
    EXPECT_NEAR(static_cast<double>(inner) / kDraws, 0.125, 0.015);
    const glm::dvec3 mean = sum / static_cast<double>(kDraws);
    // A mean near zero on each axis rules out a lean to one side, which the radius check cannot
    // see.
    EXPECT_NEAR(mean.x, 0.0, 0.02);
    EXPECT_NEAR(mean.y, 0.0, 0.02);
    EXPECT_NEAR(mean.z, 0.0, 0.02);
}

}  // namespace
}  // namespace engine

/*
 * Checks the helpers for angles, random draws, unique ints and enumeration names, with the fixture
 * starting an engine before each test. The random tests draw many times and compare the set of
 * results with the full set of allowed answers, so a value that never turns up fails as surely as
 * a stray one. Failing input is checked by error type and, in several cases, by the exact message.
 */
#include <gmock/gmock.h>

#include <array>
#include <climits>
#include <cmath>
#include <set>

#include "ServicesFixture.h"
#include "services/EnumValueName.h"
#include "services/Enum_PoolObject.h"
#include "engine/EnumNames.h"
#include "services/MathUtility.h"
#include "services/MissingMemberError.h"
#include "services/RandomUtility.h"
#include "services/Utilities.h"

using Ostrale::Core::EnumValueName;
using Ostrale::Core::MissingMemberError;
using Ostrale::Core::Pool::Enum_PoolObject;
using namespace Ostrale::Scripts::Utilities;

namespace {

// An enumeration registered without members: every value goes by its digits.
enum class NoMembers : int {};
ENGINE_ENUM_NAMES(NoMembers);

class UtilitiesTest : public ServicesTest {
protected:
    void SetUp() override { StartEngine(); }
};

// The limit itself stays: 180 is kept while 190 becomes 190 - 360 = -170. At most one turn is
// taken off, so 720 comes out as 360, and negative angles pass unchanged.
TEST_F(UtilitiesTest, EulerAnglesAboveHalfATurnLoseOneTurn) {
    const struct {
        glm::vec3 in, out;
    } cases[] = {
        {{180.0f, 190.0f, 359.5f}, {180.0f, -170.0f, -0.5f}},
        {{-10.0f, 0.0f, 540.0f}, {-10.0f, 0.0f, 180.0f}},
        {{180.001f, 720.0f, 0.0f}, {-179.999f, 360.0f, 0.0f}},
    };
    for (const auto& c : cases) {
        const glm::vec3 out = MathUtility::CalculateEulerAngel(c.in);
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(out[i], c.out[i], 1e-3f) << c.in[i];
    }
    // NaN compares unequal even to itself, so it needs isnan instead of a row in the table.
    EXPECT_TRUE(std::isnan(MathUtility::CalculateEulerAngel({NAN, 0.0f, 0.0f}).x));
}

TEST_F(UtilitiesTest, RandomItemRefusesAnEmptyListAndPicksFromAnyIndexableOne) {
    const std::vector<int> none;
    try {
        RandomUtility::RandomItem(none);
        FAIL() << "no error";
    } catch (const IndexOutOfRangeError& error) {
        EXPECT_STREQ(error.what(), "Cannot select a random item from an empty list");
    }
    // With a single item, any index other than 0 would be out of range, so repeated draws test the
    // bounds.
    const std::array<std::string, 1> one = {"only"};
    for (int i = 0; i < 20; ++i) EXPECT_EQ(RandomUtility::RandomItem(one), "only");
    const std::vector<int> three = {4, 5, 6};
    std::set<int> seen;
    // With even odds, the chance that 200 draws miss one of three values is far too small to
    // matter.
    for (int i = 0; i < 200; ++i) seen.insert(RandomUtility::RandomItem(three));
    EXPECT_EQ(seen, (std::set<int>{4, 5, 6}));
}

TEST_F(UtilitiesTest, TwoWayDrawsGiveBothAnswersAndNothingElse) {
    std::set<int> signs, bools;
    std::set<Enum_PoolObject> members;
    for (int i = 0; i < 200; ++i) {
        signs.insert(MathUtility::NegativeOrPositive());
        bools.insert(RandomUtility::RandomBool() ? 1 : 0);
        members.insert(RandomUtility::RandomEnumValue<Enum_PoolObject>());
    }
    EXPECT_EQ(signs, (std::set<int>{-1, 1}));
    EXPECT_EQ(bools, (std::set<int>{0, 1}));
    EXPECT_EQ(members, (std::set<Enum_PoolObject>{Enum_PoolObject::zero, Enum_PoolObject::MoneyText}));
    // With no members there is nothing to pick, so the draw throws the same error type as an empty
    // list.
    EXPECT_THROW(RandomUtility::RandomEnumValue<NoMembers>(), IndexOutOfRangeError);
}

TEST_F(UtilitiesTest, UniqueIntsNeverRepeatAndRunOutWithAnError) {
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        const int value = RandomUtility::GetRandomUniqueInt();
        EXPECT_GE(value, 0);
        EXPECT_LT(value, RandomUtility::UniqueIntCount);
        // insert reports false in second when the value is already in the set, which exposes a
        // repeat at once.
        EXPECT_TRUE(seen.insert(value).second) << value;
    }

    // A pool of three makes running out cheap to reach: three calls give 0, 1 and 2 in some order,
    // and the fourth must throw.
    UniqueIntDraw small(3);
    std::set<int> all;
    for (int i = 0; i < 3; ++i) all.insert(small.Next(engine().random()));
    EXPECT_EQ(all, (std::set<int>{0, 1, 2}));
    EXPECT_EQ(small.usedInts().size(), 3u);
    try {
        small.Next(engine().random());
        FAIL() << "no error";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "[RandomUtility] Every unique int in [0, 3) was already handed out : 3");
    }
}

TEST_F(UtilitiesTest, EnumValuesGoByMemberNameOrDigitsBothWays) {
    const struct {
        Enum_PoolObject value;
        const char* name;
    } cases[] = {
        {Enum_PoolObject::zero, "zero"},
        {Enum_PoolObject::MoneyText, "MoneyText"},
        {static_cast<Enum_PoolObject>(42), "42"},
        {static_cast<Enum_PoolObject>(-3), "-3"},
        {static_cast<Enum_PoolObject>(INT_MIN), "-2147483648"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EnumValueName(c.value).view(), c.name);
        EXPECT_EQ(Utilities::ParseEnum<Enum_PoolObject>(c.name), c.value) << c.name;
    }
    EXPECT_EQ(EnumValueName(NoMembers{0}).view(), "0");

    // Names are case sensitive, and digits must fill the whole text, without a plus sign and
    // within the int range, whose upper end is 2147483647.
    for (const char* bad : {"moneytext", "", "12abc", "+1", "99999999999"}) {
        try {
            Utilities::ParseEnum<Enum_PoolObject>(bad);
            // ADD_FAILURE records the failure and carries on, so the remaining texts are still
            // tried; FAIL would leave the test here.
            ADD_FAILURE() << "no error for '" << bad << "'";
        } catch (const MissingMemberError& error) {
            EXPECT_EQ(std::string(error.what()),
                      std::string("[Utilities] No enumeration value is named : ") + bad);
        }
    }
}

}  // namespace

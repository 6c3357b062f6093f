#pragma once

#include <climits>
#include <iterator>
#include <type_traits>
#include <typeindex>

#include "engine/Random.h"
#include "services/IndexOutOfRangeError.h"
#include "services/UniqueIntDraw.h"

namespace Ostrale::Scripts::Utilities {

// Random choices on the engine's random generator, so a seeded run repeats them.
class RandomUtility {
public:
    RandomUtility() = delete;

    static constexpr int UniqueIntCount = 10000000;

    // An integer in [0, 10000000) not returned before in this run.
    static int GetRandomUniqueInt();

    // A member of T; its members are the names registered for it with ENGINE_ENUM_NAMES
    // (name i is the value i).
    template <class T>
    static T RandomEnumValue() {
        static_assert(std::is_enum_v<T>);
        return static_cast<T>(DrawIndex(MemberCount(typeid(T)),
                                        "Cannot select a random value of an enumeration without members"));
    }

    template <class List>
    static auto RandomItem(const List& list) -> std::remove_cvref_t<decltype(list[0])> {
        return list[DrawIndex(std::size(list), "Cannot select a random item from an empty list")];
    }

    static bool RandomBool();

private:
    static std::size_t MemberCount(std::type_index enumeration);
    // An index in [0, count); `emptyMessage` is the error for a count of 0. Counts beyond
    // the engine generator's int range are refused rather than drawn from a wrapped range.
    static std::size_t DrawIndex(std::size_t count, const char* emptyMessage);
    static engine::Random& random();
    static UniqueIntDraw& usedInts();
};

}  // namespace Ostrale::Scripts::Utilities

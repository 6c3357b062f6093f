/*
 * Makes random choices with the current engine's generator. List and enumeration picks share
 * DrawIndex, while unique integers come from a single UniqueIntDraw that is built on first use.
 */
#include "services/RandomUtility.h"

#include "engine/Engine.h"
#include "engine/EnumNames.h"

namespace Ostrale::Scripts::Utilities {

int RandomUtility::GetRandomUniqueInt() {
    return usedInts().Next(random());
}

bool RandomUtility::RandomBool() {
    // The upper bound is exclusive, so the draw is 0 or 1.
    return random().Range(0, 2) == 0;
}

std::size_t RandomUtility::MemberCount(std::type_index enumeration) {
    const std::vector<std::string>* names = engine::FindEnumNames(enumeration);
    // An enumeration without registered names counts as empty, which DrawIndex turns into an
    // error.
    return names ? names->size() : 0;
}

std::size_t RandomUtility::DrawIndex(std::size_t count, const char* emptyMessage) {
    if (count == 0) throw IndexOutOfRangeError(emptyMessage);
    if (count > static_cast<std::size_t>(INT_MAX))
        throw IndexOutOfRangeError("Cannot select a random item from more than 2147483647 items");
    return static_cast<std::size_t>(random().Range(0, static_cast<int>(count)));
}

engine::Random& RandomUtility::random() {
    return engine::Engine::Current().random();
}

// Kept for the whole run and never cleared, whichever engine is current.
UniqueIntDraw& RandomUtility::usedInts() {
    static UniqueIntDraw draw(UniqueIntCount);
    return draw;
}

}  // namespace Ostrale::Scripts::Utilities

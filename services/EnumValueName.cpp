/*
 * Finds the text that data uses for an enumeration value, by its index in the registered names or
 * else as digits.
 */
#include "services/EnumValueName.h"

#include <charconv>

#include "engine/EnumNames.h"

namespace Ostrale::Core {

EnumValueName::EnumValueName(std::type_index type, int value) {
    const std::vector<std::string>* names = engine::FindEnumNames(type);
    if (names && value >= 0 && static_cast<std::size_t>(value) < names->size()) {
        name_ = (*names)[static_cast<std::size_t>(value)];
        return;
    }
    // Cannot run out of room: the longest int, -2147483648, takes 11 of the 12 characters.
    const auto written = std::to_chars(digits_.data(), digits_.data() + digits_.size(), value);
    name_ = std::string_view(digits_.data(), static_cast<std::size_t>(written.ptr - digits_.data()));
}

}  // namespace Ostrale::Core

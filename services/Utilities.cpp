/*
 * Turns text into an enumeration value, trying the registered names first and a decimal number
 * second.
 */
#include "services/Utilities.h"

#include <charconv>
#include <string>

#include "engine/EnumNames.h"
#include "services/MissingMemberError.h"

namespace Ostrale::Scripts::Utilities {

int Utilities::ParseEnumValue(std::type_index enumeration, std::string_view value) {
    if (const std::vector<std::string>* names = engine::FindEnumNames(enumeration))
        for (std::size_t i = 0; i < names->size(); ++i)
            if ((*names)[i] == value) return static_cast<int>(i);
    int number = 0;
    const char* end = value.data() + value.size();
    const auto parsed = std::from_chars(value.data(), end, number);
    // The whole text must be a number: "12x" is refused although from_chars reads 12 from it,
    // while "-3" is accepted.
    if (value.empty() || parsed.ec != std::errc() || parsed.ptr != end)
        throw Core::MissingMemberError("[Utilities] No enumeration value is named : " + std::string(value));
    return number;
}

}  // namespace Ostrale::Scripts::Utilities

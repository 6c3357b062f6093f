#pragma once

#include <string_view>
#include <type_traits>
#include <typeindex>

namespace Ostrale::Scripts::Utilities {

class Utilities {
public:
    Utilities() = delete;

    // The value whose name is `value`: a registered member name (exact, case-sensitive), or
    // the decimal digits of any value, as data writes a value that is no member. Anything
    // else, a number beyond int included, raises an error naming the text.
    template <class TEnum>
    static TEnum ParseEnum(std::string_view value) {
        static_assert(std::is_enum_v<TEnum>);
        return static_cast<TEnum>(ParseEnumValue(typeid(TEnum), value));
    }

private:
    static int ParseEnumValue(std::type_index enumeration, std::string_view value);
};

}  // namespace Ostrale::Scripts::Utilities

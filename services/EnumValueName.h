#pragma once

#include <array>
#include <string>
#include <string_view>
#include <typeindex>

namespace Ostrale::Core {

// The name by which data refers to an enumeration value: the member's registered name, or,
// for a value that is no member, its decimal digits ("0" for 0 of a memberless enumeration).
// The digits live inside this object, so naming a value never allocates; the object is
// therefore neither copied nor moved, and its view must not outlive it.
class EnumValueName {
public:
    template <class E>
    explicit EnumValueName(E value) : EnumValueName(typeid(E), static_cast<int>(value)) {}
    EnumValueName(std::type_index type, int value);
    EnumValueName(const EnumValueName&) = delete;
    EnumValueName& operator=(const EnumValueName&) = delete;

    std::string_view view() const { return name_; }
    std::string str() const { return std::string(name_); }

private:
    std::array<char, 12> digits_{};  // "-2147483648" and its end
    std::string_view name_;
};

}  // namespace Ostrale::Core

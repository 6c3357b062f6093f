#pragma once

#include <string>
#include <typeindex>
#include <vector>

namespace engine {

// Names for the values of an enumeration (value i has names[i]), so that data files may
// write "Bonus" instead of 1. Register once per enumeration at start-up.
void RegisterEnumNames(std::type_index type, std::vector<std::string> names);
const std::vector<std::string>* FindEnumNames(std::type_index type);

template <class E>
struct EnumNamesRegistrar {
    explicit EnumNamesRegistrar(std::vector<std::string> names) { RegisterEnumNames(typeid(E), std::move(names)); }
};

}  // namespace engine

#define ENGINE_ENUM_CONCAT_(a, b) a##b
#define ENGINE_ENUM_CONCAT(a, b) ENGINE_ENUM_CONCAT_(a, b)
// ENGINE_ENUM_NAMES(Enum_LevelType, "Name", "Bonus", "Id");
#define ENGINE_ENUM_NAMES(Enum, ...)                                                        \
    static const ::engine::EnumNamesRegistrar<Enum> ENGINE_ENUM_CONCAT(enumNames_, __LINE__) { \
        { __VA_ARGS__ }                                                                       \
    }

#pragma once

#include <filesystem>
#include <optional>

// Where the shipped assets/ root is: the DR_ASSETS environment variable if set, else an
// assets/ folder next to the executable (an installed game), else the source tree's assets/
// the build was made from.
class ShippedAssets {
public:
    static std::optional<std::filesystem::path> Find();
};

#pragma once

#include <filesystem>
#include <optional>
#include <string>

// Where the shipped assets/ root is: the DR_ASSETS environment variable if set, else an
// assets/ folder next to the executable (an installed game), else the source tree's assets/
// the build was made from.
class ShippedAssets {
public:
    static std::optional<std::filesystem::path> Find();
    // Why Find found nothing, for the player or tester: a DR_ASSETS that names no folder is
    // named, as setting it is what went wrong.
    static std::string NotFoundMessage();
};

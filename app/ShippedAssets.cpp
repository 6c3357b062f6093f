/*
 * Returns the first candidate that is a directory; a candidate the filesystem reports an error for
 * counts as not being one. An empty DR_ASSETS is treated as unset, both in the search and in the
 * message.
 */
#include "ShippedAssets.h"

#include <cstdlib>

std::optional<std::filesystem::path> ShippedAssets::Find() {
    std::error_code error;
    if (const char* fromEnvironment = std::getenv("DR_ASSETS"); fromEnvironment && *fromEnvironment) {
        // Set but wrong is a mistake worth stopping for, not a reason to use other assets.
        if (std::filesystem::is_directory(fromEnvironment, error))
            return std::filesystem::path(fromEnvironment);
        return std::nullopt;
    }
    // The link names the running binary, so the result does not depend on the working directory;
    // if it cannot be read, the search moves on.
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) {
        const std::filesystem::path beside = executable.parent_path() / "assets";
        if (std::filesystem::is_directory(beside, error)) return beside;
    }
#ifdef DR_ASSETS_DIR
    if (std::filesystem::is_directory(DR_ASSETS_DIR, error)) return std::filesystem::path(DR_ASSETS_DIR);
#endif
    return std::nullopt;
}

std::string ShippedAssets::NotFoundMessage() {
    if (const char* fromEnvironment = std::getenv("DR_ASSETS"); fromEnvironment && *fromEnvironment)
        return std::string("DR_ASSETS is '") + fromEnvironment + "', which is not a folder (set it to the assets folder)";
    return "cannot find the shipped assets (set DR_ASSETS to the assets folder)";
}

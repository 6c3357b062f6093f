/*
 * Makes the directory with mkdtemp, which picks the name and creates it in one step, and deletes
 * the tree on destruction.
 */
#include "PrivateDirectory.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <vector>

PrivateDirectory::PrivateDirectory(const std::string& prefix) {
    std::error_code ec;
    const std::filesystem::path base = std::filesystem::temp_directory_path(ec);
    const std::string pattern = ((ec ? std::filesystem::path("/tmp") : base) / (prefix + "-XXXXXX")).string();
    // mkdtemp writes the chosen name over the X's, so it needs a writable, null-terminated copy.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (!::mkdtemp(name.data()))
        throw std::runtime_error("cannot make a private directory '" + pattern + "': " + std::strerror(errno));
    path_ = name.data();
}

PrivateDirectory::~PrivateDirectory() {
    // Collects the failure instead of throwing out of a destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

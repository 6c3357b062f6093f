#pragma once

#include <filesystem>
#include <string>

// A fresh directory of this process's own under the system's temporary directory, made with
// mode 0700 under a name nobody could have guessed ahead, and removed with everything in it
// when this object goes. Whatever others plant in the temporary directory is never touched.
class PrivateDirectory {
public:
    // Throws std::runtime_error when no such directory can be made.
    explicit PrivateDirectory(const std::string& prefix);
    PrivateDirectory(const PrivateDirectory&) = delete;
    PrivateDirectory& operator=(const PrivateDirectory&) = delete;
    ~PrivateDirectory();

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

#pragma once

#include <filesystem>
#include <vector>

// What a level designer runs before committing data: every scene, object template and data
// asset in the resource roots is loaded and checked, without running any game code, and each
// problem is printed as one line naming the file, the object and the field.
class DataValidator {
public:
    // The roots in overlay order, the shipped assets first. Returns the number of problems.
    static int Run(const std::vector<std::filesystem::path>& roots);
};

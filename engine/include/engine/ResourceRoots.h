#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The folders resources load from. Later roots overlay earlier ones, so a mod or patch folder
// replaces single files of the base game without copying the rest. Resource paths are
// relative, '/'-separated and given without extension; nothing they name, symlinks included,
// may lie outside its root.
class ResourceRoots {
public:
    void AddRoot(std::filesystem::path dir) { roots_.push_back(std::move(dir)); }

    // Throws ResourcePathError for an empty or absolute path, a ".." component, a backslash
    // or a NUL character.
    static void ValidatePath(std::string_view resourcePath);

    std::optional<std::filesystem::path> Find(std::string_view resourcePath,
                                              std::string_view extension = ".json") const;
    // Every resource with the extension under the folder in any root, recursively, once each,
    // in byte order. An empty folder means the whole of every root.
    std::vector<std::string> List(std::string_view folder, std::string_view extension = ".json") const;

private:
    std::vector<std::filesystem::path> roots_;
};

}  // namespace engine

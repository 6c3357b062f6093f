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
    void AddRoot(std::filesystem::path dir) {
        roots_.push_back(std::move(dir));
        canonicalRoots_.emplace_back();
    }

    // Throws ResourcePathError for an empty or absolute path, a ".." component, a backslash
    // or a NUL character.
    static void ValidatePath(std::string_view resourcePath);

    std::optional<std::filesystem::path> Find(std::string_view resourcePath,
                                              std::string_view extension = ".json") const;
    // For a path Find does not find: what the writer probably meant, as a clause that begins
    // with "; " (the path given with its extension, or a file whose name differs only in the
    // case of its letters), or empty. Only worth its directory listing on the way to an error.
    std::string NearMiss(std::string_view resourcePath, std::string_view extension = ".json") const;
    // Every resource with the extension under the folder in any root, recursively, once each,
    // in byte order. An empty folder means the whole of every root.
    std::vector<std::string> List(std::string_view folder, std::string_view extension = ".json") const;

private:
    // A root's canonical form, found at its first use and kept once it resolves: every file
    // the game loads is looked up here, and resolving the root each time cost a system call
    // per component of its path.
    const std::filesystem::path* CanonicalRoot(std::size_t root) const;

    std::vector<std::filesystem::path> roots_;
    mutable std::vector<std::optional<std::filesystem::path>> canonicalRoots_;
};

}  // namespace engine

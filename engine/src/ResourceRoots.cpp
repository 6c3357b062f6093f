#include "engine/ResourceRoots.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <system_error>

#include "engine/ResourcePathError.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// Shows a NUL as "\0" so the message stays one readable string.
std::string Printable(std::string_view path) {
    std::string text;
    for (const char c : path) {
        if (c == '\0') {
            text += "\\0";
        } else {
            text += c;
        }
    }
    return text;
}

[[noreturn]] void Reject(std::string_view path, const char* reason) {
    throw ResourcePathError("invalid resource path \"" + Printable(path) + "\": " + reason);
}

// Splits on '/' and drops empty and "." components, which name nothing.
std::vector<std::string_view> Components(std::string_view path) {
    std::vector<std::string_view> parts;
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        if (!part.empty() && part != ".") parts.push_back(part);
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return parts;
}

std::string Normalized(std::string_view path) {
    std::string joined;
    for (const std::string_view part : Components(path)) {
        if (!joined.empty()) joined += '/';
        joined += part;
    }
    return joined;
}

bool IsInside(const fs::path& canonicalPath, const fs::path& canonicalRoot) {
    return std::mismatch(canonicalRoot.begin(), canonicalRoot.end(), canonicalPath.begin(),
                         canonicalPath.end())
               .first == canonicalRoot.end();
}

// The canonical form of `path` if it resolves, lies inside the root and has the wanted type.
std::optional<fs::path> Confined(const fs::path& path, const fs::path& canonicalRoot, fs::file_type type) {
    std::error_code ec;
    fs::path canonical = fs::canonical(path, ec);
    if (ec || !IsInside(canonical, canonicalRoot) || fs::status(canonical, ec).type() != type)
        return std::nullopt;
    return canonical;
}

// Whether `relative` (checked by ValidatePath: no "..", no empty or absolute path) names a
// regular file inside the root. The root is already canonical, so only the components below it
// are looked at, one lstat each; a link among them is resolved in full and must stay inside.
// This gives what canonical() of the whole path would, at a third of its system calls, as
// canonical() reads every component from the file system's root down, for every file loaded.
// The path is grown as a plain string: a std::filesystem::path splits itself into components
// again at every step.
bool IsFileInside(const fs::path& canonicalRoot, std::string_view relative) {
    std::string current = canonicalRoot.native();
    fs::file_type type = fs::file_type::directory;
    while (!relative.empty()) {
        const std::size_t slash = relative.find('/');
        const std::string_view part = relative.substr(0, slash);
        relative.remove_prefix(slash == std::string_view::npos ? relative.size() : slash + 1);
        if (part.empty() || part == ".") continue;
        if (type != fs::file_type::directory) return false;
        if (current.empty() || current.back() != '/') current += '/';
        current += part;
        struct stat st;
        if (::lstat(current.c_str(), &st) != 0) return false;
        if (S_ISLNK(st.st_mode)) {
            std::error_code ec;
            const fs::path resolved = fs::canonical(current, ec);
            if (ec || !IsInside(resolved, canonicalRoot)) return false;
            type = fs::status(resolved, ec).type();
            if (ec) return false;
            current = resolved.native();
        } else if (S_ISDIR(st.st_mode)) {
            type = fs::file_type::directory;
        } else if (S_ISREG(st.st_mode)) {
            type = fs::file_type::regular;
        } else {
            type = fs::file_type::unknown;  // neither a folder to go into nor a file to read
        }
    }
    return type == fs::file_type::regular;
}

std::optional<fs::path> ResolveRoot(const fs::path& root) {
    std::error_code ec;
    fs::path canonical = fs::canonical(root, ec);
    if (ec || !fs::is_directory(canonical, ec)) return std::nullopt;
    return canonical;
}

bool HasResourceName(const std::string& fileName, std::string_view extension) {
    return fileName.size() > extension.size() && fileName.ends_with(extension);
}

// `ancestors` holds the canonical directories from the listed folder down to `dir`; a
// symlink back to one of them would make the walk endless, so it is not entered.
void Walk(const fs::path& dir, const std::string& prefix, const fs::path& canonicalRoot,
          std::string_view extension, std::vector<fs::path>& ancestors, std::vector<std::string>& found) {
    std::error_code ec;
    for (fs::directory_iterator it(dir, fs::directory_options::skip_permission_denied, ec), end;
         !ec && it != end; it.increment(ec)) {
        const fs::path& path = it->path();
        const std::string name = path.filename().string();
        std::error_code entryError;
        fs::file_type type = it->symlink_status(entryError).type();
        fs::path canonical = ancestors.back() / name;
        if (type == fs::file_type::symlink) {
            canonical = fs::canonical(path, entryError);
            if (entryError || !IsInside(canonical, canonicalRoot)) continue;
            type = fs::status(canonical, entryError).type();
        }
        if (entryError) continue;
        if (type == fs::file_type::directory) {
            if (std::find(ancestors.begin(), ancestors.end(), canonical) != ancestors.end()) continue;
            ancestors.push_back(canonical);
            Walk(path, prefix + name + "/", canonicalRoot, extension, ancestors, found);
            ancestors.pop_back();
        } else if (type == fs::file_type::regular && HasResourceName(name, extension)) {
            found.push_back(prefix + name.substr(0, name.size() - extension.size()));
        }
    }
}

}  // namespace

const fs::path* ResourceRoots::CanonicalRoot(std::size_t root) const {
    std::optional<fs::path>& kept = canonicalRoots_[root];
    if (!kept) kept = ResolveRoot(roots_[root]);
    return kept ? &*kept : nullptr;
}

void ResourceRoots::ValidatePath(std::string_view resourcePath) {
    if (resourcePath.empty()) Reject(resourcePath, "it is empty");
    if (resourcePath.find('\0') != std::string_view::npos)
        Reject(resourcePath, "it contains a NUL character");
    if (resourcePath.find('\\') != std::string_view::npos) {
        Reject(resourcePath, "it contains a backslash; resource paths separate with '/'");
    }
    if (resourcePath.front() == '/')
        Reject(resourcePath, "it is absolute; resource paths are relative to a root");
    for (const std::string_view part : Components(resourcePath)) {
        if (part == "..") Reject(resourcePath, "it has a \"..\" component");
    }
}

std::optional<fs::path> ResourceRoots::Find(std::string_view resourcePath, std::string_view extension) const {
    ValidatePath(resourcePath);
    std::string relative(resourcePath);
    relative += extension;
    for (std::size_t i = roots_.size(); i-- > 0;) {
        const fs::path* canonicalRoot = CanonicalRoot(i);
        if (!canonicalRoot) continue;
        if (IsFileInside(*canonicalRoot, relative)) return roots_[i] / relative;
    }
    return std::nullopt;
}

namespace {
bool SameIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}
}  // namespace

std::string ResourceRoots::NearMiss(std::string_view resourcePath, std::string_view extension) const {
    try {
        ValidatePath(resourcePath);
        if (resourcePath.size() > extension.size() &&
            SameIgnoringCase(resourcePath.substr(resourcePath.size() - extension.size()), extension)) {
            const std::string_view stem = resourcePath.substr(0, resourcePath.size() - extension.size());
            if (Find(stem, extension))
                return "; resource paths leave out the extension: '" + std::string(stem) + "'";
        }
    } catch (const ResourcePathError&) {
        return {};
    }
    const std::string path = Normalized(resourcePath);
    const std::size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash);
    const std::string wanted = path.substr(slash == std::string::npos ? 0 : slash + 1) + std::string(extension);
    for (std::size_t i = roots_.size(); i-- > 0;) {
        const fs::path* canonicalRoot = CanonicalRoot(i);
        if (!canonicalRoot) continue;
        const auto dir = Confined(folder.empty() ? roots_[i] : roots_[i] / folder, *canonicalRoot,
                                  fs::file_type::directory);
        if (!dir) continue;
        std::error_code ec;
        for (fs::directory_iterator it(*dir, fs::directory_options::skip_permission_denied, ec), end;
             !ec && it != end; it.increment(ec)) {
            const std::string name = it->path().filename().string();
            if (name != wanted && SameIgnoringCase(name, wanted))
                return "; '" + (folder.empty() ? name : folder + "/" + name) +
                       "' is there: a name must match in the case of every letter, its extension's too";
        }
    }
    return {};
}

std::vector<std::string> ResourceRoots::List(std::string_view folder, std::string_view extension) const {
    if (!folder.empty()) ValidatePath(folder);
    const std::string base = Normalized(folder);
    const std::string prefix = base.empty() ? "" : base + "/";
    std::vector<std::string> found;
    for (std::size_t i = 0; i < roots_.size(); ++i) {
        const fs::path& root = roots_[i];
        const fs::path* canonicalRoot = CanonicalRoot(i);
        if (!canonicalRoot) continue;
        const fs::path dir = base.empty() ? root : root / base;
        const auto canonicalDir = Confined(dir, *canonicalRoot, fs::file_type::directory);
        if (!canonicalDir) continue;
        std::vector<fs::path> ancestors{*canonicalDir};
        Walk(dir, prefix, *canonicalRoot, extension, ancestors, found);
    }
    // std::string orders by unsigned bytes; fs::path would order by component instead.
    std::sort(found.begin(), found.end());
    found.erase(std::unique(found.begin(), found.end()), found.end());
    return found;
}

}  // namespace engine

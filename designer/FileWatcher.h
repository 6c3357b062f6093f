#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <vector>

// Notices that files changed on disk by their modification time, size and identity, checked
// only when asked: the caller decides how often (hot reload asks twice a second, on a timer,
// never every frame). A check of files that did not change touches no memory of its own: one
// stat per file, and the list of changes keeps its capacity.
//
// A file saved by writing a new copy and renaming it over the old one (as most editors do)
// changes identity; one written in place changes time or size. A file that goes away counts as
// changed once, and again when it comes back.
class FileWatcher {
public:
    // Replaces the files watched; their present state is the baseline, so nothing is reported
    // until one of them changes after this call.
    void Watch(std::vector<std::filesystem::path> files);

    // Fills `changed` (cleared first) with the indices of the files that changed since the last
    // check, in the order they were given; true when there is any.
    bool Check(std::vector<std::size_t>& changed);

    std::size_t size() const { return entries_.size(); }
    const std::filesystem::path& file(std::size_t index) const { return entries_[index].file; }

private:
    struct Stamp {
        bool exists = false;
        std::int64_t modifiedNanoseconds = 0;
        std::uint64_t size = 0;
        std::uint64_t device = 0;
        std::uint64_t inode = 0;
        bool operator==(const Stamp&) const = default;
    };
    struct Entry {
        std::filesystem::path file;
        Stamp stamp;
    };
    static Stamp StampOf(const std::filesystem::path& file);

    std::vector<Entry> entries_;
};

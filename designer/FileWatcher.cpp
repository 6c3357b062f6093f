/*
 * Keeps one stat snapshot per file and reports the files whose snapshot differs from the last one
 * taken.
 */
#include "designer/FileWatcher.h"

#include <sys/stat.h>

void FileWatcher::Watch(std::vector<std::filesystem::path> files) {
    entries_.clear();
    entries_.reserve(files.size());
    for (auto& file : files) {
        Stamp stamp = StampOf(file);
        entries_.push_back({std::move(file), stamp});
    }
}

bool FileWatcher::Check(std::vector<std::size_t>& changed) {
    changed.clear();
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        const Stamp now = StampOf(entries_[i].file);
        if (now == entries_[i].stamp) continue;
        // Stored at once, so a change is reported once: a size going from 10 to 12 is listed now
        // and compares equal at the next check.
        entries_[i].stamp = now;
        changed.push_back(i);
    }
    return !changed.empty();
}

// One stat call: std::filesystem would take two (time and size) and cannot tell identity.
FileWatcher::Stamp FileWatcher::StampOf(const std::filesystem::path& file) {
    struct stat info {};
    // A failed stat gives the default stamp, so a file that stays missing equals itself from check
    // to check.
    if (::stat(file.c_str(), &info) != 0) return {};
    Stamp stamp;
    stamp.exists = true;
    stamp.modifiedNanoseconds =
        static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1'000'000'000 + static_cast<std::int64_t>(info.st_mtim.tv_nsec);
    stamp.size = static_cast<std::uint64_t>(info.st_size);
    stamp.device = static_cast<std::uint64_t>(info.st_dev);
    stamp.inode = static_cast<std::uint64_t>(info.st_ino);
    return stamp;
}

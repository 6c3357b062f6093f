#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "GlApi.h"

namespace engine {
class Log;
}

namespace engine::platform {

// Linked programs kept on disk as the driver's own binaries, one file per program's sources,
// so that a later start links its programs without running the GLSL compiler. A software
// driver's compiler costs the first program it compiles in a process about 8 MiB that stays
// for the process's life, and the frames of a game that loads its programs pay none of it.
//
// A file is only ever a shortcut: one that is missing, cut short, made by another driver or
// changed on disk is refused (by its header or by the driver) and the program is compiled
// from its sources and kept anew. A file is written whole under another name and renamed into
// place, so processes side by side never read one half written. The browser has no program
// binaries: there the cache is always off.
class ProgramCache {
public:
    ProgramCache() = default;  // off
    ProgramCache(const ProgramCache&) = delete;
    ProgramCache& operator=(const ProgramCache&) = delete;

    // Keeps programs in `directory` (made when the first program is kept), if the current
    // context's driver can give programs back as binaries; an empty path turns the cache off.
    // Call with a context current. The first file that cannot be written is reported to `log`.
    void Open(std::filesystem::path directory, Log* log = nullptr);
    bool on() const { return !directory_.empty(); }

    // Gives `program` (made, nothing attached) the kept binary of these sources; false, with
    // `program` left unlinked, when none is kept or the driver refuses it.
    bool Load(GLuint program, std::string_view sources) const;
    // Before linking a program that will be kept: asks the driver to keep its binary at hand.
    void BeforeLink(GLuint program) const;
    // Keeps the binary of a linked program under its sources.
    void Save(GLuint program, std::string_view sources) const;

    // Whether a file is kept for these sources (it may still be refused when loaded).
    bool Holds(std::string_view sources) const;
    // Where a program is kept (whether or not it is there yet).
    std::filesystem::path FileOf(std::string_view sources) const;

    // The user's cache directory for the game's programs: $XDG_CACHE_HOME/digit-runner/programs,
    // else ~/.cache/digit-runner/programs. Compiled programs belong to the machine and its
    // driver, not to the player's progress, so they are not kept with the preferences.
    static std::filesystem::path DefaultDirectory();

private:
    std::filesystem::path directory_;
    std::string driver_;  // the driver's name and version, part of every file's key
    Log* log_ = nullptr;
    mutable bool reported_ = false;
};

}  // namespace engine::platform

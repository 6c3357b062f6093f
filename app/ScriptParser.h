#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "ScriptCommand.h"

// A script line that cannot run; the message starts with "<file>:<line>: ".
class ScriptError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reads a whole script before anything runs, so a mistake on the last line stops the run
// before the first frame. Lines are "SECONDS COMMAND [ARGS]"; '#' starts a comment; an
// argument with spaces is written in double quotes. Times may not go backwards.
class ScriptParser {
public:
    static std::vector<ScriptCommand> ParseFile(const std::filesystem::path& file);
    static std::vector<ScriptCommand> Parse(std::string_view text, const std::string& fileName);

    // A window's recording (--record) starts with this comment, followed by its frame time and
    // seed: "# recorded in the window at --dt 0.0333333351 --seed 0, ...".
    static constexpr const char* kRecordingFirstLine = "# recorded in the window at --dt ";
    struct Recorded {
        float dt;
        std::uint64_t seed;
    };
    // The frame time and seed a recording was made at, read from that first line; nothing for
    // a script written by hand.
    static std::optional<Recorded> RecordedAt(std::string_view text);
};

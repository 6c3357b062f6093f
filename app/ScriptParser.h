#pragma once

#include <filesystem>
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
};

#include "ScriptParser.h"

#include <charconv>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace {

// A number or command name as a message quotes it: a control byte (a NUL, a stray carriage
// return inside quotes) would print as nothing or move the cursor, and a non-breaking space
// pasted from a page as a space, leaving the reader a message that looks right. Those tokens
// are ASCII when they are right, so every other byte is shown by its code.
std::string Shown(const std::string& token) {
    std::string shown;
    for (const char c : token) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte >= 0x7f) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
            shown += escaped;
        } else {
            shown += c;
        }
    }
    return shown;
}

// Pointer positions and drag distances past a million pixels are far off any screen; beyond
// float's range they become infinite, and the game's steering turns the player's place into NaN.
constexpr float kPointerLimit = 1e6f;

// Editors on some systems start a UTF-8 file with it.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// A drag's length is kept as a float; its seconds are bounded the same way for the same reason.
constexpr double kDragSecondsLimit = 1e6;

class LineParser {
public:
    // The prefix must be set before Tokenize runs, because an unclosed quote already fails there
    // and the message needs it.
    LineParser(std::string_view line, std::string prefix) : prefix_(std::move(prefix)) { Tokenize(line); }

    // True for blank lines and for lines with only a comment. Check it before Parse, which reads
    // the first token unasked.
    bool Empty() const { return tokens_.empty(); }

    ScriptCommand Parse(int lineNumber) {
        ScriptCommand command;
        command.line = lineNumber;
        command.time = Seconds(tokens_[0], "the time");
        if (tokens_.size() < 2) Fail("a command is missing after the time");
        const std::string& name = tokens_[1];
        if (name == "down" || name == "move" || name == "tap") {
            Arguments(name, 2, 2, "X Y");
            command.kind = name == "down"   ? ScriptCommand::Kind::Down
                           : name == "move" ? ScriptCommand::Kind::Move
                                            : ScriptCommand::Kind::Tap;
            command.x = Pixels(tokens_[2], "X");
            command.y = Pixels(tokens_[3], "Y");
        } else if (name == "up" || name == "dump" || name == "quit") {
            Arguments(name, 0, 0, "");
            command.kind = name == "up"     ? ScriptCommand::Kind::Up
                           : name == "dump" ? ScriptCommand::Kind::Dump
                                            : ScriptCommand::Kind::Quit;
        } else if (name == "drag") {
            Arguments(name, 2, 2, "DX SECONDS");
            command.kind = ScriptCommand::Kind::Drag;
            command.x = Pixels(tokens_[2], "DX");
            const double seconds = Seconds(tokens_[3], "SECONDS");
            if (seconds > kDragSecondsLimit)
                Fail("SECONDS must be a number of seconds from 0 to 1000000, not '" + Shown(tokens_[3]) + "'");
            command.y = static_cast<float>(seconds);
        } else if (name == "press") {
            Arguments(name, 1, 1, "NAME");
            command.kind = ScriptCommand::Kind::Press;
            command.target = tokens_[2];
        } else if (name == "call") {
            Arguments(name, 2, 3, "OBJECT OPERATION [ARG]");
            command.kind = ScriptCommand::Kind::Call;
            command.target = tokens_[2];
            command.operation = tokens_[3];
            command.hasArgument = tokens_.size() == 5;
            if (command.hasArgument) command.argument = tokens_[4];
        } else if (name == "focus") {
            Arguments(name, 1, 1, "true|false");
            command.kind = ScriptCommand::Kind::Focus;
            if (tokens_[2] != "true" && tokens_[2] != "false")
                Fail("focus needs true or false, not '" + Shown(tokens_[2]) + "'");
            command.flag = tokens_[2] == "true";
        } else if (name == "screen") {
            Arguments(name, 2, 2, "WIDTH HEIGHT");
            command.kind = ScriptCommand::Kind::Screen;
            command.x = ScreenSide(tokens_[2], "WIDTH");
            command.y = ScreenSide(tokens_[3], "HEIGHT");
        } else {
            Fail("unknown command '" + Shown(name) + "'");
        }
        if ((command.kind == ScriptCommand::Kind::Press || command.kind == ScriptCommand::Kind::Call) &&
            command.target.empty())
            Fail(name + " needs an object name");
        return command;
    }

    [[noreturn]] void Fail(const std::string& problem) const { throw ScriptError(prefix_ + problem); }

private:
    void Tokenize(std::string_view line) {
        std::size_t i = 0;
        while (i < line.size()) {
            const char c = line[i];
            if (c == '#') return;
            // The carriage return counts as a blank, so scripts with Windows line ends read the
            // same.
            if (c == ' ' || c == '\t' || c == '\r') {
                ++i;
                continue;
            }
            std::string token;
            if (c == '"') {
                i = Quoted(line, i + 1, token);
            } else {
                // A # ends a bare token even without a space before it, so `up#now` reads as `up`.
                // A quote inside a bare token is an ordinary character.
                while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r' &&
                       line[i] != '#')
                    token += line[i++];
            }
            tokens_.push_back(std::move(token));
        }
    }

    // Starts just after the opening quote and returns the index just after the closing one. Blanks
    // and # are kept as text. A backslash escapes only a quote or another backslash: "a\"b" gives
    // a"b, while "a\nb" keeps its backslash and the n.
    std::size_t Quoted(std::string_view line, std::size_t i, std::string& token) const {
        while (i < line.size()) {
            const char c = line[i++];
            if (c == '"') return i;
            if (c == '\\' && i < line.size() && (line[i] == '"' || line[i] == '\\')) {
                token += line[i++];
            } else {
                token += c;
            }
        }
        Fail("a quoted argument is not closed");
    }

    void Arguments(const std::string& name, std::size_t least, std::size_t most, const char* form) const {
        // Leaves out the time and the command name. The subtraction is unsigned and would wrap
        // with fewer than two tokens, so Parse makes sure of those first.
        const std::size_t count = tokens_.size() - 2;
        if (count >= least && count <= most) return;
        if (most == 0) Fail(name + " takes no arguments");
        Fail(name + " needs " + form);
    }

    double Seconds(const std::string& text, const std::string& what) const {
        double value = 0.0;
        auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value) || value < 0.0)
            Fail(what + " must be a number of seconds of 0 or more, not '" + Shown(text) + "'");
        return value;
    }

    float Number(const std::string& text, const std::string& what) const {
        float value = 0.0f;
        auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
            Fail(what + " must be a number, not '" + Shown(text) + "'");
        return value;
    }

    // A screen no window could have would only break the layout that divides by it.
    float ScreenSide(const std::string& text, const std::string& what) const {
        const float value = Number(text, what);
        if (value < 1.0f || value > 65536.0f) Fail(what + " must be from 1 to 65536 pixels, not '" + text + "'");
        return value;
    }

    float Pixels(const std::string& text, const std::string& what) const {
        const float value = Number(text, what);
        if (std::fabs(value) > kPointerLimit)
            Fail(what + " must be from -1000000 to 1000000 pixels, not '" + text + "'");
        return value;
    }

    std::string prefix_;
    std::vector<std::string> tokens_;
};

}  // namespace

std::vector<ScriptCommand> ScriptParser::ParseFile(const std::filesystem::path& file) {
    // A directory opens as a stream that reads as empty, which would pass for a script
    // that does nothing.
    std::error_code ec;
    if (std::filesystem::is_directory(file, ec))
        throw ScriptError(file.string() + ": cannot read the script: it is a directory");
    std::ifstream in(file, std::ios::binary);
    if (!in) throw ScriptError(file.string() + ": cannot read the script: " + std::strerror(errno));
    std::ostringstream text;
    text << in.rdbuf();
    return Parse(text.str(), file.string());
}

std::vector<ScriptCommand> ScriptParser::Parse(std::string_view text, const std::string& fileName) {
    // Editors on some systems start a UTF-8 file with a byte order mark; it is no part of the
    // first line's time.
    if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
    std::vector<ScriptCommand> commands;
    int lineNumber = 0;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        ++lineNumber;
        LineParser line(text.substr(start, end - start), fileName + ":" + std::to_string(lineNumber) + ": ");
        if (!line.Empty()) {
            ScriptCommand command = line.Parse(lineNumber);
            if (!commands.empty() && command.time < commands.back().time)
                line.Fail("the time goes back before the line above");
            commands.push_back(std::move(command));
        }
        start = end + 1;
    }
    return commands;
}

std::optional<ScriptParser::Recorded> ScriptParser::RecordedAt(std::string_view text) {
    if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
    const std::string_view prefix = kRecordingFirstLine;
    if (text.substr(0, prefix.size()) != prefix) return std::nullopt;
    const std::string line(text.substr(0, text.find('\n')));
    Recorded recorded{};
    unsigned long long seed = 0;
    if (std::sscanf(line.c_str() + prefix.size(), "%f --seed %llu", &recorded.dt, &seed) != 2) return std::nullopt;
    recorded.seed = seed;
    return recorded;
}

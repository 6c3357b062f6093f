#include "InputRecorder.h"

#include <cerrno>
#include <cstring>
#include <optional>

#include "ScriptParser.h"
#include "engine/input/Input.h"

namespace {
std::string At(glm::vec2 p) {
    char text[64];
    std::snprintf(text, sizeof text, "%.9g %.9g", static_cast<double>(p.x), static_cast<double>(p.y));
    return text;
}

// The bytes of a regular file; nothing when there is none, or it cannot be read (the store then
// started empty too).
std::optional<std::string> ReadRegular(const std::filesystem::path& file) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return std::nullopt;
    std::FILE* in = std::fopen(file.c_str(), "rb");
    if (!in) return std::nullopt;
    std::string bytes;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, in)) > 0;) bytes.append(buffer, n);
    const bool failed = std::ferror(in) != 0;
    std::fclose(in);
    if (failed) return std::nullopt;
    return bytes;
}

// Writes the preferences file as it is at the start beside the recording, or, when there is
// none, removes one an earlier recording of that name left. An empty string when done, else why not.
std::string KeepPreferences(const std::filesystem::path& preferences, const std::filesystem::path& kept) {
    const std::optional<std::string> bytes = ReadRegular(preferences);
    if (!bytes) {
        std::error_code ec;
        std::filesystem::remove(kept, ec);
        return ec ? ec.message() : "";
    }
    std::FILE* out = std::fopen(kept.c_str(), "wb");
    if (!out) return std::strerror(errno);
    const bool written = std::fwrite(bytes->data(), 1, bytes->size(), out) == bytes->size() && std::fflush(out) == 0;
    const int error = errno;
    if (std::fclose(out) != 0 || !written) return std::strerror(written ? errno : error);
    return "";
}
}  // namespace

InputRecorder::~InputRecorder() {
    if (file_) std::fclose(file_);
}

bool InputRecorder::Open(const std::filesystem::path& file, float dt, std::uint64_t seed, glm::vec2 screen,
                         const std::filesystem::path& preferences) {
    name_ = file.string();
    file_ = std::fopen(name_.c_str(), "w");
    if (!file_) {
        std::fprintf(stderr, "digit-runner: cannot create the recording '%s'\n", file.string().c_str());
        return false;
    }
    // A recording sent to a device or a pipe has no place beside it for the preferences.
    std::error_code ec;
    if (std::filesystem::is_regular_file(file, ec)) {
        const std::string kept = name_ + ".prefs.json";
        const std::string failure = KeepPreferences(preferences, kept);
        if (!failure.empty()) {
            std::fprintf(stderr, "digit-runner: cannot write the preferences the recording starts from '%s': %s\n",
                         kept.c_str(), failure.c_str());
            std::fclose(file_);
            file_ = nullptr;
            return false;
        }
    }
    std::fprintf(file_,
                 "%s%.9g --seed %llu, from the preferences kept in\n"
                 "# THIS_FILE.prefs.json (none there: none saved); replay with a copy of them as the\n"
                 "# prefs.json of a home of its own, and the same --data:\n"
                 "# digit-runner --headless --dt %.9g --seed %llu --home HOME --script THIS_FILE\n",
                 ScriptParser::kRecordingFirstLine, static_cast<double>(dt), static_cast<unsigned long long>(seed),
                 static_cast<double>(dt), static_cast<unsigned long long>(seed));
    screen_ = screen;
    Line(0.0, "screen " + At(screen));
    return true;
}

void InputRecorder::Line(double time, const std::string& command) {
    // Microseconds meet the frame's own start within the script's slack of a microsecond.
    if (file_ && std::fprintf(file_, "%.6f %s\n", time, command.c_str()) < 0) Fail();
    unflushed_ = true;
}

void InputRecorder::Flush() {
    if (!unflushed_) return;
    unflushed_ = false;
    if (file_ && std::fflush(file_) != 0) Fail();
}

// Only the first failure is kept: later lines fail for the same reason.
void InputRecorder::Fail() {
    if (failure_.empty()) failure_ = "cannot write the recording '" + name_ + "': " + std::strerror(errno);
}

void InputRecorder::BeforeFrame(double frameStart, const engine::Input& input) {
    if (input.screenSize() != screen_) {
        screen_ = input.screenSize();
        Line(frameStart, "screen " + At(screen_));
    }
    const engine::Input::PointerFrame frame = input.NextFrame();
    const glm::vec2 at = frame.position;
    if (frame.wentDown && frame.wentUp) {
        // Both edges in one frame: it began with the edge away from the state the frame found,
        // and ends held or not.
        if (heldBefore_) {
            Line(frameStart, "up");
            Line(frameStart, (frame.held ? "down " : "tap ") + At(at));
        } else {
            Line(frameStart, "tap " + At(at));
            if (frame.held) Line(frameStart, "down " + At(at));
        }
    } else if (frame.wentDown) {
        Line(frameStart, "down " + At(at));
    } else if (frame.wentUp) {
        if (at != last_) Line(frameStart, "move " + At(at));
        Line(frameStart, "up");
    } else if (frame.held && at != last_) {
        Line(frameStart, "move " + At(at));
    }
    last_ = at;
    heldBefore_ = frame.held;
    Flush();
}

// The game saves on a focus change, and may go down on the way: the line goes out at once.
void InputRecorder::Focus(double time, bool hasFocus) {
    Line(time, hasFocus ? "focus true" : "focus false");
    Flush();
}

bool InputRecorder::Finish(double time) {
    Line(time, "quit");
    if (file_) {
        if (std::fflush(file_) != 0 || std::ferror(file_)) Fail();
        if (std::fclose(file_) != 0) Fail();
    }
    file_ = nullptr;
    return failure_.empty();
}

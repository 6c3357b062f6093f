#include "InputRecorder.h"

#include <cerrno>
#include <cstring>

#include "engine/input/Input.h"

namespace {
std::string At(glm::vec2 p) {
    char text[64];
    std::snprintf(text, sizeof text, "%.9g %.9g", static_cast<double>(p.x), static_cast<double>(p.y));
    return text;
}
}  // namespace

InputRecorder::~InputRecorder() {
    if (file_) std::fclose(file_);
}

bool InputRecorder::Open(const std::filesystem::path& file, float dt, std::uint64_t seed, glm::vec2 screen) {
    name_ = file.string();
    file_ = std::fopen(name_.c_str(), "w");
    if (!file_) {
        std::fprintf(stderr, "digit-runner: cannot create the recording '%s'\n", file.string().c_str());
        return false;
    }
    std::fprintf(file_,
                 "# recorded in the window at --dt %.9g --seed %llu; replay with\n"
                 "# digit-runner --headless --dt %.9g --seed %llu --script THIS_FILE and the same --data and\n"
                 "# the preferences the recording started from (--home)\n",
                 static_cast<double>(dt), static_cast<unsigned long long>(seed), static_cast<double>(dt),
                 static_cast<unsigned long long>(seed));
    screen_ = screen;
    Line(0.0, "screen " + At(screen));
    return true;
}

void InputRecorder::Line(double time, const std::string& command) {
    // Microseconds meet the frame's own start within the script's slack of a microsecond.
    if (file_ && std::fprintf(file_, "%.6f %s\n", time, command.c_str()) < 0) Fail();
}

// Only the first failure is kept: later lines fail for the same reason.
void InputRecorder::Fail() {
    if (failure_.empty()) failure_ = "cannot write the recording '" + name_ + "': " + std::strerror(errno);
}

void InputRecorder::AfterFrame(double frameStart, const engine::Input& input) {
    if (input.screenSize() != screen_) {
        screen_ = input.screenSize();
        Line(frameStart, "screen " + At(screen_));
    }
    const glm::vec2 at = input.pointerPosition();
    if (input.pointerWentDown() && input.pointerWentUp()) {
        // Both edges in one frame: it began with the edge away from the state the frame found,
        // and ends held or not.
        if (heldBefore_) {
            Line(frameStart, "up");
            Line(frameStart, (input.pointerHeld() ? "down " : "tap ") + At(at));
        } else {
            Line(frameStart, "tap " + At(at));
            if (input.pointerHeld()) Line(frameStart, "down " + At(at));
        }
    } else if (input.pointerWentDown()) {
        Line(frameStart, "down " + At(at));
    } else if (input.pointerWentUp()) {
        if (at != last_) Line(frameStart, "move " + At(at));
        Line(frameStart, "up");
    } else if (input.pointerHeld() && at != last_) {
        Line(frameStart, "move " + At(at));
    }
    last_ = at;
    heldBefore_ = input.pointerHeld();
}

void InputRecorder::Focus(double time, bool hasFocus) {
    Line(time, hasFocus ? "focus true" : "focus false");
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

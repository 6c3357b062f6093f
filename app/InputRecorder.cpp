#include "InputRecorder.h"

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

bool InputRecorder::Open(const std::filesystem::path& file, float dt, std::uint64_t seed) {
    file_ = std::fopen(file.string().c_str(), "w");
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
    return true;
}

void InputRecorder::Line(double time, const std::string& command) {
    // Microseconds meet the frame's own start within the script's slack of a microsecond.
    if (file_) std::fprintf(file_, "%.6f %s\n", time, command.c_str());
}

void InputRecorder::AfterFrame(double frameStart, const engine::Input& input) {
    const glm::vec2 at = input.pointerPosition();
    if (input.pointerWentDown() && input.pointerWentUp()) {
        Line(frameStart, "tap " + At(at));
    } else if (input.pointerWentDown()) {
        Line(frameStart, "down " + At(at));
    } else if (input.pointerWentUp()) {
        if (at != last_) Line(frameStart, "move " + At(at));
        Line(frameStart, "up");
    } else if (input.pointerHeld() && at != last_) {
        Line(frameStart, "move " + At(at));
    }
    last_ = at;
}

void InputRecorder::Finish(double time) {
    Line(time, "quit");
    if (file_) std::fclose(file_);
    file_ = nullptr;
}

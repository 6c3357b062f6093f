#pragma once

#include <cstdio>
#include <filesystem>
#include <string>

#include <glm/glm.hpp>

namespace engine {
class Input;
}  // namespace engine

// Writes what the game saw of the pointer, frame by frame, as a runner script (--record):
// a frame where the pointer went down, moved while held or went up becomes one timed line,
// due at the time the frame started, so the headless runner replays the same input into the
// same frames. The window records at the fixed frame time of --dt, and the replay runs at
// the same one, so the run is the same run.
class InputRecorder {
public:
    InputRecorder() = default;
    InputRecorder(const InputRecorder&) = delete;
    InputRecorder& operator=(const InputRecorder&) = delete;
    ~InputRecorder();

    // False (with the reason on standard error) when the file cannot be created.
    bool Open(const std::filesystem::path& file, float dt, std::uint64_t seed);
    // After the frame that started at `frameStart` seconds of unscaled time.
    void AfterFrame(double frameStart, const engine::Input& input);
    // The run ended at `time`: the replay quits there too, as the application did.
    void Finish(double time);

private:
    void Line(double time, const std::string& command);

    std::FILE* file_ = nullptr;
    glm::vec2 last_{0.0f};
};

#pragma once

#include <cstdio>
#include <filesystem>
#include <string>

#include <glm/glm.hpp>

namespace engine {
class Input;
}  // namespace engine

// Writes every input the window handed to the game as a runner script (--record), so that the
// headless runner replays the same run:
// - the pointer as the game sees it, frame by frame: a frame where it goes down, moves while
//   held or goes up becomes one timed line, due at the time the frame starts, so the replay
//   puts the same input into the same frames (mouse and touches alike: the game reads one
//   pointer, and touches fold into it as the replay's do). A frame's lines are written, and
//   handed to the system, before the frame runs: a session the game never finishes (a crash,
//   a hang killed, a power cut) keeps the input that led to it;
// - focus lost and gained (the game saves then), at the moment they came, between frames;
// - the screen's size, at the start and whenever the window changes it (UI layout and pointer
//   coordinates follow it);
// - where the window closed, as a `quit`.
// The window records at the fixed frame time of --dt, and the replay runs at the same one.
// The session saves the player's progress as it goes, so the preferences file it started from
// is kept beside the recording, as FILE.prefs.json: the replay starts from a copy of it. A
// session that started from no file (or one the store could not read) leaves none there.
class InputRecorder {
public:
    InputRecorder() = default;
    InputRecorder(const InputRecorder&) = delete;
    InputRecorder& operator=(const InputRecorder&) = delete;
    ~InputRecorder();

    // False (with the reason on standard error) when the file, or the copy of the preferences
    // file `preferences` as it is now, cannot be written.
    bool Open(const std::filesystem::path& file, float dt, std::uint64_t seed, glm::vec2 screen,
              const std::filesystem::path& preferences);
    // Before the frame that starts at `frameStart` seconds of unscaled time, its input queued.
    void BeforeFrame(double frameStart, const engine::Input& input);
    // The game gained or lost focus at `time` (the start of the frame to come).
    void Focus(double time, bool hasFocus);
    // The run ended at `time`: the replay quits there too, as the application did. False when
    // any line could not be written (a full disk), with the reason in failure().
    bool Finish(double time);
    const std::string& failure() const { return failure_; }

private:
    void Line(double time, const std::string& command);
    void Flush();
    void Fail();

    std::FILE* file_ = nullptr;
    std::string name_;
    std::string failure_;
    glm::vec2 last_{0.0f};
    bool heldBefore_ = false;
    glm::vec2 screen_{0.0f};
    bool unflushed_ = false;
};

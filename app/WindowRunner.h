#pragma once

#include <filesystem>
#include <vector>

#include "GameApp.h"
#include "RunnerOptions.h"
#include "ScriptCommand.h"
#include "WindowOptions.h"

namespace engine {
class Engine;
}  // namespace engine

// Drives the game in a 720x1280 window at real frame time, with sound when a device opens:
// the pointer is the mouse or touches, and closing the window quits as the application does.
// The headless options keep their meaning where real time allows: --data, --home, --seed,
// --scene, --script and --until run on real seconds, --trace writes the same records (their
// times are real, so runs differ); --dt is ignored. The window's own options (WindowOptions):
// --screenshot FILE writes the last frame, --gles draws through GLES 3.0, --uncapped runs
// without vertical sync or frame cap and reports the frame rate on standard output.
// How a run ends, bad content included, is the GameApp's, as headless.
class WindowRunner {
public:
    WindowRunner(RunnerOptions options, std::filesystem::path assets, std::vector<ScriptCommand> script,
                 WindowOptions window);

    bool OpenTrace() { return app_.OpenTrace(); }
    // --record FILE: the player's input written as a runner script; the window then steps at
    // the fixed frame time of --dt, so that the headless replay is the same run.
    void Record(std::filesystem::path file) { record_ = std::move(file); }
    // Hot reload (on unless asked otherwise): changed data files are read again between frames
    // and the level rebuilt at a safe moment. Off while recording, whose replay could not
    // repeat it.
    void SetHotReload(bool on) { hotReload_ = on; }
    // The process ends as soon as Run returns: the window and its GL context are left open
    // for the process's end to take (closing them costs milliseconds the player waits for).
    void LeaveWindowToProcessEnd(bool on) { leaveWindow_ = on; }
    int Run();

private:
    static void AttachAudio(engine::Engine& engine);

    GameApp app_;
    WindowOptions window_;
    std::filesystem::path record_;
    bool hotReload_ = true;
    bool leaveWindow_ = false;
};

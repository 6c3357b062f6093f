#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "EngineEventTracer.h"
#include "GameEventTracer.h"
#include "RunnerOptions.h"
#include "ScriptCommand.h"
#include "TraceWriter.h"
#include "WindowOptions.h"

namespace engine {
class Engine;
}  // namespace engine
class ScriptPlayer;

// Runs the game in a 720x1280 window at real frame time, with sound when a device opens:
// the pointer is the mouse or touches, and closing the window quits as the application does.
// The headless options keep their meaning where real time allows: --data, --home, --seed,
// --scene, --script and --until run on real seconds, --trace writes the same records (their
// times are real, so runs differ); --dt is ignored. The window's own options (WindowOptions):
// --screenshot FILE writes the last frame, --gles draws through GLES 3.0, --uncapped runs
// without vertical sync or frame cap and reports the frame rate on standard output.
//
// Bad content ends the run as headless: a scene that cannot load, or a data error caught at a
// callback boundary, stops it with kExitData and without the quit callbacks.
class WindowRunner {
public:
    WindowRunner(RunnerOptions options, std::filesystem::path assets, std::vector<ScriptCommand> script,
                 WindowOptions window);
    WindowRunner(const WindowRunner&) = delete;
    WindowRunner& operator=(const WindowRunner&) = delete;
    ~WindowRunner();

    bool OpenTrace();
    int Run();

private:
    void AttachAudio();
    bool ReachedEnd() const;

    RunnerOptions options_;
    std::filesystem::path assets_;
    std::vector<ScriptCommand> script_;
    WindowOptions window_;
    TraceWriter trace_;
    GameEventTracer gameEvents_{trace_};
    EngineEventTracer events_{trace_, gameEvents_};
    std::unique_ptr<engine::Engine> engine_;
    std::unique_ptr<ScriptPlayer> player_;
};

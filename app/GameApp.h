#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "EngineEventTracer.h"
#include "GameEventTracer.h"
#include "RunnerOptions.h"
#include "ScriptCommand.h"
#include "TraceWriter.h"

namespace engine {
class Engine;
}  // namespace engine
class ScriptPlayer;

// The application, whatever drives it: start-up, one iteration of the frame loop, and quit.
// The headless runner, the window and the browser's frame callback are thin drivers that call
// these in turn, so the loop is written once, here. It knows no window, GL or audio library:
// a driver hands in what its platform has (screen size, sound device, renderer) at Start.
//
// Bad content ends the run: a first scene that cannot be loaded, and any data error caught at a
// callback boundary (a malformed level or settings file), stop it after that frame with
// kExitData and without the quit callbacks, so nothing computed from broken data is saved.
// Other errors caught at a boundary are part of the game's behaviour: they are traced and
// logged to standard error, and the run goes on.
class GameApp {
public:
    GameApp(RunnerOptions options, std::filesystem::path assets, std::vector<ScriptCommand> script);
    GameApp(const GameApp&) = delete;
    GameApp& operator=(const GameApp&) = delete;
    ~GameApp();

    // Opens the trace; false (with the reason on standard error) when it cannot be created.
    bool OpenTrace();

    // Makes the engine and the tracer, lets the driver set up its platform on the engine
    // (`platform` may be empty), starts the script and loads the first scene. False, with the
    // reason on standard error, when that fails; the run is then over with kExitData.
    bool Start(const std::function<void(engine::Engine&)>& platform = {});

    // One iteration: the script's commands that are due, then one engine frame of `delta`
    // seconds. False, without the frame, once the run is over: a data error, the script's quit,
    // --until reached, or `keepRunning` false (the window closed, a stop was asked for).
    bool Iterate(float delta, bool keepRunning = true);

    // Ends the run as the application does: the quit callbacks (not after a data error, so
    // nothing computed from broken data is saved), then `beforeTeardown` (the driver lets go
    // of what it holds on the engine), then the engine goes while the trace is still open, so
    // destruction callbacks show in it. Returns the exit status.
    int Quit(const std::function<void()>& beforeTeardown = {});

    // Whether --until has been reached: the next Iterate ends the run.
    bool ReachedEnd() const;

    // Called in each Iterate after the script's commands, just before the engine frame (never
    // for a frame that does not run): the window's recording writes then what the frame will see.
    std::function<void()> beforeStep;

    engine::Engine& engine() { return *engine_; }
    const RunnerOptions& options() const { return options_; }

private:

    RunnerOptions options_;
    std::filesystem::path assets_;
    std::vector<ScriptCommand> script_;
    bool startFailed_ = false;
    // Declared before the engine so that records written while the engine is torn down
    // (destruction callbacks) still reach the trace.
    TraceWriter trace_;
    GameEventTracer gameEvents_{trace_};
    EngineEventTracer events_{trace_, gameEvents_};
    std::unique_ptr<engine::Engine> engine_;
    std::unique_ptr<ScriptPlayer> player_;
};

#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "EngineEventTracer.h"
#include "GameEventTracer.h"
#include "RunnerExit.h"
#include "RunnerOptions.h"
#include "ScriptCommand.h"
#include "TraceWriter.h"

namespace engine {
class Engine;
}  // namespace engine
class ScriptPlayer;

// Runs the game without a window or audio device at a fixed frame time, as fast as the
// machine allows: starts a scene, applies the script at its simulated times, traces what the
// game does, and quits the way the application does (so behaviours save what they keep).
//
// Bad content ends the run: a scene that cannot be loaded, and any data error caught at a
// callback boundary (a malformed level or settings file), stop it after that frame with
// kExitData and without the quit callbacks, so nothing computed from broken data is saved.
// Other errors caught at a boundary are part of the game's behaviour: they are traced and
// logged to standard error, and the run goes on.
class HeadlessRunner {
public:
    HeadlessRunner(RunnerOptions options, std::filesystem::path assets, std::vector<ScriptCommand> script);
    HeadlessRunner(const HeadlessRunner&) = delete;
    HeadlessRunner& operator=(const HeadlessRunner&) = delete;
    ~HeadlessRunner();

    // Opens the trace; false (with the reason on standard error) when it cannot be created.
    bool OpenTrace();
    int Run();

private:
    bool ReachedEnd() const;

    RunnerOptions options_;
    std::filesystem::path assets_;
    std::vector<ScriptCommand> script_;
    // Declared before the engine so that records written while the engine is torn down
    // (destruction callbacks) still reach the trace.
    TraceWriter trace_;
    GameEventTracer gameEvents_{trace_};
    EngineEventTracer events_{trace_, gameEvents_};
    std::unique_ptr<engine::Engine> engine_;
    std::unique_ptr<ScriptPlayer> player_;
};

#pragma once

#include <filesystem>
#include <vector>

#include "GameApp.h"
#include "RunnerOptions.h"
#include "ScriptCommand.h"

// Drives the game without a window or audio device at a fixed frame time, as fast as the
// machine allows, until the run is over or a stop signal comes; the game itself, its script,
// its trace and how a run ends are the GameApp's.
class HeadlessRunner {
public:
    HeadlessRunner(RunnerOptions options, std::filesystem::path assets, std::vector<ScriptCommand> script);

    // Opens the trace; false (with the reason on standard error) when it cannot be created.
    bool OpenTrace() { return app_.OpenTrace(); }
    int Run();

private:
    GameApp app_;
};

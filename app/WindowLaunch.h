#pragma once

#include <filesystem>
#include <vector>

#include "RunnerOptions.h"
#include "ScriptCommand.h"
#include "WindowOptions.h"

// Everything a window run needs from the command line, handed from the runner to the window
// module (WindowModule) as one object.
struct WindowLaunch {
    RunnerOptions options;
    std::filesystem::path assets;
    std::vector<ScriptCommand> script;
    WindowOptions window;
    std::filesystem::path record;  // --record FILE, empty for none
    bool hotReload = true;         // off with --no-hot-reload
};

// The module's one entry point, looked up by this name; returns the run's exit status.
extern "C" int DrRunWindow(WindowLaunch& launch);

#pragma once

#include "WindowLaunch.h"

// The window, its renderer and sound live in a module beside the executable
// (digit-runner-window.so), loaded only when a run opens a window: a headless run, a check or
// a designer's command then never loads SDL, GL or the sound libraries, whose loading and
// relocation cost more than the whole of a short headless run.
class WindowModule {
public:
    // Loads the module and runs the window; when it cannot be loaded, says why on standard
    // error and returns kExitUsage, as a window that cannot open does.
    static int Run(WindowLaunch& launch);
};

#pragma once

// Exit statuses of digit-runner (docs/runner.md).
enum RunnerExit {
    kExitOk = 0,     // the run ended by --until, quit or a signal
    kExitUsage = 1,  // a bad argument or script; nothing ran
    kExitData = 2,   // bad content: a scene or data file that cannot be loaded
};

/*
 * Moves the launch object's contents into a runner, so the caller must not rely on them
 * afterwards; a trace that cannot be opened ends the run before a window exists.
 */
#include "ProcessEnd.h"
#include "RunnerExit.h"
#include "WindowLaunch.h"
#include "WindowRunner.h"

extern "C" int DrRunWindow(WindowLaunch& launch) {
    WindowRunner runner(std::move(launch.options), std::move(launch.assets), std::move(launch.script),
                        std::move(launch.window));
    runner.Record(std::move(launch.record));
    runner.SetHotReload(launch.hotReload);
    runner.LeaveWindowToProcessEnd(process_end::kLeftToTheKernel);
    if (!runner.OpenTrace()) return kExitUsage;
    return runner.Run();
}

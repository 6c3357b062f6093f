/*
 * Steps the application with a fixed frame time until the run ends or SIGINT or SIGTERM asks it to
 * stop.
 */
#include "HeadlessRunner.h"

#include <csignal>

namespace {

// The handler only sets this flag; the loop reads it between frames, so a stop still goes through
// Quit.
volatile std::sig_atomic_t stopRequested = 0;
extern "C" void RequestStop(int) {
    stopRequested = 1;
}

}  // namespace

HeadlessRunner::HeadlessRunner(RunnerOptions options, std::filesystem::path assets,
                               std::vector<ScriptCommand> script)
    : app_(std::move(options), std::move(assets), std::move(script)) {}

int HeadlessRunner::Run() {
    if (!app_.Start()) return app_.Quit();
    stopRequested = 0;
    std::signal(SIGINT, RequestStop);
    std::signal(SIGTERM, RequestStop);
    const float dt = app_.options().dt;
    while (app_.Iterate(dt, !stopRequested)) {
    }
    // With the default handlers back, a second signal during Quit ends the process at once.
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
    return app_.Quit();
}

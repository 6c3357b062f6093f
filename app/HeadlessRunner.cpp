#include "HeadlessRunner.h"

#include <csignal>
#include <cstdio>

#include "ScriptPlayer.h"
#include "engine/Engine.h"

namespace {

volatile std::sig_atomic_t stopRequested = 0;
extern "C" void RequestStop(int) {
    stopRequested = 1;
}

// Times of day never enter the run; only the frame count and the fixed frame time do, and
// a decimal --until meets binary frame times within this slack.
constexpr double kTimeSlack = 1e-6;

void WriteLine(std::FILE* out, const std::string& prefix, const std::string& text) {
    EngineEventTracer::WriteLine(out, prefix, text);
}

}  // namespace

HeadlessRunner::HeadlessRunner(RunnerOptions options, std::filesystem::path assets,
                               std::vector<ScriptCommand> script)
    : options_(std::move(options)), assets_(std::move(assets)), script_(std::move(script)) {}

HeadlessRunner::~HeadlessRunner() {
    player_.reset();
    engine_.reset();
}

bool HeadlessRunner::OpenTrace() {
    if (options_.trace.empty() || trace_.Open(options_.trace)) return true;
    WriteLine(stderr, "digit-runner: ", "cannot create the trace file '" + options_.trace + "'");
    return false;
}

int HeadlessRunner::Run() {
    engine::EngineConfig config;
    config.resourceRoots.push_back(assets_);
    for (const auto& root : options_.dataRoots) config.resourceRoots.push_back(root);
    config.homeDirectory = options_.home;
    config.seed = options_.seed;
    config.echoLog = false;  // every line goes through OnLog instead
    engine_ = std::make_unique<engine::Engine>(config);
    events_.Attach(*engine_);
    player_ = std::make_unique<ScriptPlayer>(*engine_, trace_, std::move(script_));

    try {
        engine_->LoadScene(options_.scene);
    } catch (const std::exception& error) {
        WriteLine(stderr, "digit-runner: ", error.what());
        return kExitData;
    }

    stopRequested = 0;
    std::signal(SIGINT, RequestStop);
    std::signal(SIGTERM, RequestStop);
    while (!events_.dataError()) {
        player_->ApplyDue(engine_->time().unscaledTime());
        if (events_.dataError() || player_->quitRequested() || ReachedEnd() || stopRequested) break;
        engine_->Step(options_.dt);
    }
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
    if (!events_.dataError()) engine_->Quit();

    // Torn down here, while the trace is open, so destruction callbacks show in it.
    player_.reset();
    engine_.reset();
    trace_.Close();
    return events_.dataError() ? kExitData : kExitOk;
}

bool HeadlessRunner::ReachedEnd() const {
    return options_.until && engine_->time().unscaledTime() + kTimeSlack >= *options_.until;
}

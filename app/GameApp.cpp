#include "GameApp.h"

#include <cstdio>
#include <exception>

#include "RunnerExit.h"
#include "ScriptPlayer.h"
#include "engine/Engine.h"

namespace {

// Times of day never enter the run; only the frame count and the frame times do, and a
// decimal --until meets binary frame times within this slack.
constexpr double kTimeSlack = 1e-6;

}  // namespace

GameApp::GameApp(RunnerOptions options, std::filesystem::path assets, std::vector<ScriptCommand> script)
    : options_(std::move(options)), assets_(std::move(assets)), script_(std::move(script)) {}

GameApp::~GameApp() {
    player_.reset();
    engine_.reset();
}

bool GameApp::OpenTrace() {
    if (options_.trace.empty() || trace_.Open(options_.trace)) return true;
    EngineEventTracer::WriteLine(stderr, "digit-runner: ", "cannot create the trace file '" + options_.trace + "'");
    return false;
}

bool GameApp::Start(const std::function<void(engine::Engine&)>& platform) {
    engine::EngineConfig config;
    config.resourceRoots.push_back(assets_);
    for (const auto& root : options_.dataRoots) config.resourceRoots.push_back(root);
    config.homeDirectory = options_.home;
    config.seed = options_.seed;
    config.echoLog = false;  // every line goes through the tracer instead
    engine_ = std::make_unique<engine::Engine>(config);
    events_.Attach(*engine_);
    try {
        if (platform) platform(*engine_);
        player_ = std::make_unique<ScriptPlayer>(*engine_, trace_, std::move(script_));
        engine_->LoadScene(options_.scene);
    } catch (const std::exception& error) {
        EngineEventTracer::WriteLine(stderr, "digit-runner: ", error.what());
        startFailed_ = true;
        return false;
    }
    return true;
}

bool GameApp::Iterate(float delta, bool keepRunning) {
    if (startFailed_ || events_.dataError()) return false;
    player_->ApplyDue(engine_->time().unscaledTime());
    if (!keepRunning || events_.dataError() || player_->quitRequested() || ReachedEnd()) return false;
    if (beforeStep) beforeStep();
    engine_->Step(delta);
    return true;
}

int GameApp::Quit(const std::function<void()>& beforeTeardown) {
    if (startFailed_) return kExitData;
    if (!events_.dataError()) engine_->Quit();
    if (beforeTeardown) beforeTeardown();
    player_.reset();
    engine_.reset();
    if (!trace_.Close()) {
        // What the run did is not all in the trace; bad content, if any, stays the first thing to fix.
        EngineEventTracer::WriteLine(stderr, "digit-runner: ", trace_.failure());
        if (!events_.dataError()) return kExitUsage;
    }
    return events_.dataError() ? kExitData : kExitOk;
}

bool GameApp::ReachedEnd() const {
    return options_.until && engine_->time().unscaledTime() + kTimeSlack >= *options_.until;
}

#include "GameApp.h"

#include <cstdio>
#include <exception>

#include "RunnerExit.h"
#include "ScriptPlayer.h"
#include "core/GlobalSettingsHolder.h"
#include "core/LevelSettings.h"
#include "core/PrefsBrain.h"
#include "core/level/LevelData.h"
#include "engine/Engine.h"

namespace {

// Times of day never enter the run; only the frame count and the frame times do, and a
// decimal --until meets binary frame times within this slack.
constexpr double kTimeSlack = 1e-6;

// Stores the progress of a player who has just come to level `place` (from 1) of the list:
// its index, and the number an Id level shows, one more than the Id levels before it.
void StoreStartLevel(engine::Engine& engine, int place) {
    const auto settings = GlobalSettingsHolder::LevelSettings();
    const int count = settings ? static_cast<int>(settings->Levels.size()) : 0;
    if (place > count)
        throw std::runtime_error("--level " + std::to_string(place) + ": the level list has " +
                                 std::to_string(count) + " level" + (count == 1 ? "" : "s"));
    int number = 1;
    for (int i = 0; i + 1 < place; ++i) {
        const auto& earlier = settings->Levels[static_cast<std::size_t>(i)];
        if (earlier && earlier->levelNameType == Enum_LevelType::Id) ++number;
    }
    engine.preferences().SetInt(Ostrale::Core::PrefsBrain::KEY_LEVELINDEX, place - 1);
    engine.preferences().SetInt(Ostrale::Core::PrefsBrain::KEY_LEVELNUM, number);
}

}  // namespace

GameApp::GameApp(RunnerOptions options, std::filesystem::path assets, std::vector<ScriptCommand> script)
    : options_(std::move(options)), assets_(std::move(assets)), script_(std::move(script)) {}

// The player was built on the engine, so it goes first. After a full Quit both pointers are
// already null and this does nothing.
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
        if (options_.startLevel > 0) StoreStartLevel(*engine_, options_.startLevel);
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
    // Summed frame times may reach 1.9999999 where --until says 2; the slack ends the run there
    // instead of after one more frame. Without --until this is never true.
    return options_.until && engine_->time().unscaledTime() + kTimeSlack >= *options_.until;
}

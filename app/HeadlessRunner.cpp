#include "HeadlessRunner.h"

#include <csignal>
#include <cstdio>
#include <exception>

#include "ScriptPlayer.h"
#include "engine/DataError.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/services/AnalyticsService.h"

namespace {

volatile std::sig_atomic_t stopRequested = 0;
extern "C" void RequestStop(int) {
    stopRequested = 1;
}

// Times of day never enter the run; only the frame count and the fixed frame time do, and
// a decimal --until meets binary frame times within this slack.
constexpr double kTimeSlack = 1e-6;

void WriteLine(std::FILE* out, const std::string& prefix, const std::string& text) {
    const std::string line = prefix + text + "\n";
    std::fwrite(line.data(), 1, line.size(), out);
}

// Whether the exception being reported, if any, is bad content rather than a game error.
bool ReportingDataError() {
    const std::exception_ptr current = std::current_exception();
    if (!current) return false;
    try {
        std::rethrow_exception(current);
    } catch (const engine::DataError&) {
        return true;
    } catch (...) {
        return false;
    }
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
    Hook();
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
    while (!dataError_) {
        player_->ApplyDue(engine_->time().unscaledTime());
        if (dataError_ || player_->quitRequested() || ReachedEnd() || stopRequested) break;
        engine_->Step(options_.dt);
    }
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
    if (!dataError_) engine_->Quit();

    // Torn down here, while the trace is open, so destruction callbacks show in it.
    player_.reset();
    engine_.reset();
    trace_.Close();
    return dataError_ ? kExitData : kExitOk;
}

bool HeadlessRunner::ReachedEnd() const {
    return options_.until && engine_->time().unscaledTime() + kTimeSlack >= *options_.until;
}

void HeadlessRunner::Hook() {
    engine::Engine& engine = *engine_;
    trace_.SetClock(engine.time());
    engine.log().AddSink([this](engine::LogLevel level, const std::string& text) { OnLog(level, text); });
    engine.onError = [this](const std::string& where, const std::string& message) {
        OnError(where, message);
    };
    engine.onSceneLoaded = [this, previous = std::move(engine.onSceneLoaded)](const std::string& name) {
        if (previous) previous(name);
        OnSceneLoaded(name);
    };
    engine.time().onTimeScaleChanged = [this](float value) {
        nlohmann::ordered_json body = nlohmann::ordered_json::object();
        body["value"] = value;
        trace_.Write("timescale", body);
    };
    engine.preferences().onSave = [this] { trace_.Write("prefs", {{"event", "save"}}); };
    engine.System<engine::AnalyticsService>().onEvent = [this](engine::ProgressionStatus status,
                                                               const std::string& progression) {
        nlohmann::ordered_json body = nlohmann::ordered_json::object();
        body["status"] = engine::ProgressionStatusName(status);
        body["progression"] = progression;
        trace_.Write("analytics", body);
    };
}

void HeadlessRunner::OnLog(engine::LogLevel level, const std::string& text) {
    nlohmann::ordered_json body = nlohmann::ordered_json::object();
    body["level"] = engine::Log::LevelName(level);
    body["text"] = text;
    trace_.Write("log", body);
    const std::string prefix = std::string("[") + engine::Log::LevelName(level) + "] ";
    if (level != engine::LogLevel::Info) {
        WriteLine(stderr, prefix, text);
    } else if (!trace_.toStandardOutput()) {
        WriteLine(stdout, prefix, text);
    }
}

void HeadlessRunner::OnError(const std::string& where, const std::string& message) {
    nlohmann::ordered_json body = nlohmann::ordered_json::object();
    body["message"] = message;
    body["where"] = where;
    trace_.Write("error", body);
    if (ReportingDataError()) dataError_ = true;
}

void HeadlessRunner::OnSceneLoaded(const std::string& name) {
    nlohmann::ordered_json body = nlohmann::ordered_json::object();
    body["event"] = "loaded";
    body["name"] = name;
    trace_.Write("scene", body);
    gameEvents_.SubscribeToLoadedScene();
}

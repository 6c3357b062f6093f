#include "EngineEventTracer.h"

#include <exception>

#include "GameEventTracer.h"
#include "TraceWriter.h"
#include "engine/DataError.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/services/AnalyticsService.h"

namespace {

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

void EngineEventTracer::WriteLine(std::FILE* out, const std::string& prefix, const std::string& text) {
    const std::string line = prefix + text + "\n";
    std::fwrite(line.data(), 1, line.size(), out);
}

void EngineEventTracer::Attach(engine::Engine& engine) {
    trace_.SetClock(engine.time());
    engine.log().AddSink([this](engine::LogLevel level, const std::string& text) { OnLog(level, text); });
    engine.onError = [this](const std::string& where, const std::string& message) { OnError(where, message); };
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

void EngineEventTracer::OnLog(engine::LogLevel level, const std::string& text) {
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

void EngineEventTracer::OnError(const std::string& where, const std::string& message) {
    nlohmann::ordered_json body = nlohmann::ordered_json::object();
    body["message"] = message;
    body["where"] = where;
    trace_.Write("error", body);
    if (ReportingDataError()) dataError_ = true;
}

void EngineEventTracer::OnSceneLoaded(const std::string& name) {
    nlohmann::ordered_json body = nlohmann::ordered_json::object();
    body["event"] = "loaded";
    body["name"] = name;
    trace_.Write("scene", body);
    gameEvents_.SubscribeToLoadedScene();
}

/*
 * Turns an engine's callbacks into trace records and sends log text to the console as well. Attach
 * installs the handlers, which capture this object, so it must outlive every call the engine makes
 * to them. Errors also pass through OnError, which raises the data error flag that the frame loop
 * polls, and scene loads go on to the game's event tracer.
 */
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
    // Gives an answer only while a catch block is still handling the exception; outside one there
    // is no current exception and the result is false. Rethrowing is the way to test the type
    // behind an exception_ptr, and both handlers keep it from leaving this function.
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

// The parts are joined first so that the line goes out in a single write call.
void EngineEventTracer::WriteLine(std::FILE* out, const std::string& prefix, const std::string& text) {
    const std::string line = prefix + text + "\n";
    std::fwrite(line.data(), 1, line.size(), out);
}

void EngineEventTracer::Attach(engine::Engine& engine) {
    // Set before the handlers are installed, so none of their records is written without a clock.
    trace_.SetClock(engine.time());
    engine.log().AddSink([this](engine::LogLevel level, const std::string& text) { OnLog(level, text); });
    engine.onError = [this](const std::string& where, const std::string& message) { OnError(where, message); };
    // A handler already set here is kept and runs first. The other callbacks assigned in this
    // method replace whatever was there.
    engine.onSceneLoaded = [this, previous = std::move(engine.onSceneLoaded)](const std::string& name) {
        if (previous) previous(name);
        OnSceneLoaded(name);
    };
    engine.time().onTimeScaleChanged = [this](float value) {
        trace_.BeginLine("timescale");
        trace_.AddNumber("value", value);
        trace_.EndLine();
    };
    engine.preferences().onSave = [this] {
        trace_.BeginLine("prefs");
        trace_.AddText("event", "save");
        trace_.EndLine();
    };
    engine.System<engine::AnalyticsService>().onEvent = [this](engine::ProgressionStatus status,
                                                               const std::string& progression) {
        trace_.BeginLine("analytics");
        trace_.AddText("status", engine::ProgressionStatusName(status));
        trace_.AddText("progression", progression);
        trace_.EndLine();
    };
}

// Log lines come every physics tick in places (the squeeze's clamp), so this path reuses
// its buffers and allocates nothing.
void EngineEventTracer::OnLog(engine::LogLevel level, const std::string& text) {
    trace_.BeginLine("log");
    trace_.AddText("level", engine::Log::LevelName(level));
    trace_.AddText("text", text);
    trace_.EndLine();
    std::FILE* out = level != engine::LogLevel::Info ? stderr : trace_.toStandardOutput() ? nullptr : stdout;
    if (!out) return;
    console_ = "[";
    console_ += engine::Log::LevelName(level);
    console_ += "] ";
    console_ += text;
    console_ += '\n';
    std::fwrite(console_.data(), 1, console_.size(), out);
}

void EngineEventTracer::OnError(const std::string& where, const std::string& message) {
    nlohmann::ordered_json body = nlohmann::ordered_json::object();
    body["message"] = message;
    body["where"] = where;
    trace_.Write("error", body);
    // The two strings no longer tell the kind of error, so the exception itself is examined. The
    // flag is never cleared: one data error marks the whole run, whatever follows.
    if (ReportingDataError()) dataError_ = true;
}

void EngineEventTracer::OnSceneLoaded(const std::string& name) {
    nlohmann::ordered_json body = nlohmann::ordered_json::object();
    body["event"] = "loaded";
    body["name"] = name;
    // The load is recorded before subscribing, so it precedes the game events that these
    // subscriptions trace.
    trace_.Write("scene", body);
    gameEvents_.SubscribeToLoadedScene();
}

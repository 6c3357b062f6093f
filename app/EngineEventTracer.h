#pragma once

#include <cstdio>
#include <string>

namespace engine {
class Engine;
enum class LogLevel;
}  // namespace engine
class GameEventTracer;
class TraceWriter;

// Connects an engine's own events to the trace and the console, the same way in every mode
// of the runner: log lines (info to standard output unless the trace is there, warnings and
// errors to standard error), errors caught at callback boundaries, scene loads (which also
// subscribe the game's events), time-scale changes, preference saves and analytics events.
//
// It also notices bad content: a data error caught at a boundary marks the run as broken, and
// the runner then stops without saving anything computed from it.
class EngineEventTracer {
public:
    EngineEventTracer(TraceWriter& trace, GameEventTracer& gameEvents) : trace_(trace), gameEvents_(gameEvents) {}

    void Attach(engine::Engine& engine);
    bool dataError() const { return dataError_; }

    // One line on a console stream, written whole.
    static void WriteLine(std::FILE* out, const std::string& prefix, const std::string& text);

private:
    void OnLog(engine::LogLevel level, const std::string& text);
    void OnError(const std::string& where, const std::string& message);
    void OnSceneLoaded(const std::string& name);

    TraceWriter& trace_;
    GameEventTracer& gameEvents_;
    bool dataError_ = false;
    std::string console_;  // the console line being written, kept for its capacity
};

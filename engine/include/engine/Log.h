#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

// The engine's single line-oriented log. Lines go to every sink and, unless echo is off, to stderr.
// Texts are passed through untouched because tests and tools compare game log lines exactly.
// A Log is used from one thread; sinks may add or remove sinks, or write, while a line is written.
//
// Lines written before the first sink is added are held and handed to that sink when it comes:
// the engine's own start-up (the preferences store loads while the engine is made) logs before
// any runner can attach, and those lines must reach the trace and the console like any other.
// Holding ends for good with the first sink, and at most kHeldLines are held.
//
// Writing a line allocates nothing once the log's buffers have grown (the squeeze's clamp logs
// one every physics tick).
class Log {
public:
    using Sink = std::function<void(LogLevel, const std::string&)>;
    using SinkId = int;

    void Write(LogLevel level, const std::string& text);
    void Info(const std::string& text) { Write(LogLevel::Info, text); }
    void Warning(const std::string& text) { Write(LogLevel::Warning, text); }
    void Error(const std::string& text) { Write(LogLevel::Error, text); }

    SinkId AddSink(Sink sink);
    // Once this returns the sink is not called again, even by a line that is being written.
    void RemoveSink(SinkId id);
    void SetEcho(bool echo) { echo_ = echo; }

    static const char* LevelName(LogLevel level);

    static constexpr std::size_t kHeldLines = 64;

private:
    struct Entry {
        SinkId id;
        // Shared so a sink that removes itself stays alive until its call returns.
        std::shared_ptr<Sink> sink;
    };

    void Echo(LogLevel level, const std::string& text);
    void DropRemovedSinks();

    struct HeldLine {
        LogLevel level;
        std::string text;
    };

    std::vector<Entry> sinks_;
    std::vector<HeldLine> held_;
    bool holding_ = true;
    SinkId nextId_ = 1;
    int writeDepth_ = 0;
    bool echo_ = true;
    std::string echoLine_;
};

}  // namespace engine

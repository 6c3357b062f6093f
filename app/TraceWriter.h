#pragma once

#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace engine {
class Clock;
}

// The run's trace: one JSON object a line, each starting with "t" (simulated unscaled
// seconds, to the microsecond), "frame" and "kind", then the keys of its kind in a fixed order.
// Nothing in a line comes from the wall clock, so equal runs give equal bytes.
class TraceWriter {
public:
    TraceWriter() = default;
    TraceWriter(const TraceWriter&) = delete;
    TraceWriter& operator=(const TraceWriter&) = delete;
    ~TraceWriter();

    // "-" writes to standard output; returns false when the file cannot be created.
    bool Open(const std::string& destination);
    bool enabled() const { return out_ != nullptr; }
    bool toStandardOutput() const { return out_ == stdout; }
    void SetClock(const engine::Clock& clock) { clock_ = &clock; }

    // `body` holds the kind's keys; they follow t, frame and kind in the order given.
    void Write(const char* kind, const nlohmann::ordered_json& body);

    // The same line built key by key in the writer's own buffer, for the records a frame of
    // play writes (log lines, state and level events): once the buffer has grown to the
    // longest line, tracing allocates nothing. Every BeginLine is closed by EndLine.
    void BeginLine(const char* kind);
    void AddText(const char* key, std::string_view value);
    void AddNumber(const char* key, double value);
    void EndLine();

    // Flushes and closes; false when any line could not be written (a full disk, a closed
    // pipe), with the reason in failure(). Closing again changes nothing.
    bool Close();
    // Empty while every line has been written; else what first went wrong.
    const std::string& failure() const { return failure_; }

private:
    void Fail(const char* what);

    std::FILE* out_ = nullptr;
    std::string destination_;
    std::string failure_;
    const engine::Clock* clock_ = nullptr;
    std::string line_;
};

#include "engine/Log.h"

#include <algorithm>
#include <cstdio>
#include <utility>

namespace engine {

void Log::Write(LogLevel level, const std::string& text) {
    if (echo_) Echo(level, text);
    if (sinks_.empty()) {
        if (holding_ && held_.size() < kHeldLines) held_.push_back({level, text});
        return;
    }
    // Removal is deferred while any write, nested ones included, is running, so the index walk
    // below never sees the vector shrink; the outermost write compacts it, even when a sink throws.
    ++writeDepth_;
    struct Exit {
        Log& log;
        ~Exit() {
            if (--log.writeDepth_ == 0) log.DropRemovedSinks();
        }
    } exit{*this};
    // Sinks added by a sink during this line start with the next line.
    const std::size_t count = sinks_.size();
    for (std::size_t i = 0; i < count; ++i) {
        std::shared_ptr<Sink> sink = sinks_[i].sink;
        if (sink) (*sink)(level, text);
    }
}

Log::SinkId Log::AddSink(Sink sink) {
    const SinkId id = nextId_++;
    auto shared = std::make_shared<Sink>(std::move(sink));
    sinks_.push_back({id, shared});
    if (holding_) {
        holding_ = false;
        const std::vector<HeldLine> held = std::move(held_);
        held_.clear();
        for (const HeldLine& line : held) (*shared)(line.level, line.text);
    }
    return id;
}

void Log::RemoveSink(SinkId id) {
    auto it = std::find_if(sinks_.begin(), sinks_.end(), [id](const Entry& e) { return e.id == id; });
    if (it == sinks_.end()) return;
    if (writeDepth_ > 0) {
        it->sink.reset();
    } else {
        sinks_.erase(it);
    }
}

const char* Log::LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "unknown";
}

void Log::Echo(LogLevel level, const std::string& text) {
    // The line is built in a buffer kept from line to line: a line a frame must not allocate.
    echoLine_ = "[";
    echoLine_ += LevelName(level);
    echoLine_ += "] ";
    echoLine_ += text;
    echoLine_ += '\n';
    // One fwrite per line keeps lines whole when several processes share a terminal.
    std::fwrite(echoLine_.data(), 1, echoLine_.size(), stderr);
}

void Log::DropRemovedSinks() {
    std::erase_if(sinks_, [](const Entry& e) { return !e.sink; });
}

}  // namespace engine

/*
 * Builds each trace record as text in one reused string and hands it to stdio in a single call.
 * BeginLine starts the string over, AddText and AddNumber append keys, and EndLine closes the
 * object and writes it; Write takes the same path for a ready JSON body. With no stream open these
 * calls return at once, so callers need not check. A failed write does not stop the run: it is
 * remembered until Close reports it.
 */
#include "TraceWriter.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>

#include "JsonLine.h"
#include "engine/Clock.h"

namespace {
// Longer than any line a frame writes, so the buffer never grows during play.
constexpr std::size_t kLineCapacity = 4096;
}  // namespace

TraceWriter::~TraceWriter() {
    Close();
}

bool TraceWriter::Open(const std::string& destination) {
    // Reopening finishes the earlier stream first, then forgets its failure.
    Close();
    destination_ = destination;
    failure_.clear();
    out_ = destination == "-" ? stdout : std::fopen(destination.c_str(), "wb");
    line_.reserve(kLineCapacity);
    return out_ != nullptr;
}

void TraceWriter::BeginLine(const char* kind) {
    if (!out_) return;
    // Rounded to whole microseconds, so 1.23456789 becomes 1.234568; without a clock both time and
    // frame are 0.
    const double seconds = clock_ ? std::round(clock_->unscaledTime() * 1e6) / 1e6 : 0.0;
    line_ = "{\"t\":";
    JsonLine::AppendNumber(line_, seconds);
    line_ += ",\"frame\":";
    char frame[24];
    const auto written = std::to_chars(frame, frame + sizeof frame, clock_ ? clock_->frameCount() : 0);
    line_.append(frame, written.ptr);
    line_ += ",\"kind\":";
    JsonLine::AppendString(line_, kind);
}

void TraceWriter::AddText(const char* key, std::string_view value) {
    if (!out_) return;
    line_ += ',';
    JsonLine::AppendString(line_, key);
    line_ += ':';
    JsonLine::AppendString(line_, value);
}

void TraceWriter::AddNumber(const char* key, double value) {
    if (!out_) return;
    line_ += ',';
    JsonLine::AppendString(line_, key);
    line_ += ':';
    JsonLine::AppendNumber(line_, value);
}

void TraceWriter::EndLine() {
    if (!out_) return;
    line_ += "}\n";
    if (std::fwrite(line_.data(), 1, line_.size(), out_) != line_.size()) Fail("write");
}

void TraceWriter::Write(const char* kind, const nlohmann::ordered_json& body) {
    if (!out_) return;
    BeginLine(kind);
    for (const auto& [key, value] : body.items()) {
        line_ += ',';
        JsonLine::AppendString(line_, key);
        line_ += ':';
        JsonLine::Append(line_, value);
    }
    EndLine();
}

bool TraceWriter::Close() {
    if (out_) {
        if (std::fflush(out_) != 0 || std::ferror(out_)) Fail("write");
        // Standard output is flushed but left open, since the rest of the process may still print
        // to it.
        if (out_ != stdout && std::fclose(out_) != 0) Fail("write");
        out_ = nullptr;
    }
    return failure_.empty();
}

// Only the first failure is kept: later lines fail for the same reason.
void TraceWriter::Fail(const char* what) {
    if (!failure_.empty()) return;
    const std::string file = destination_ == "-" ? "standard output" : "file '" + destination_ + "'";
    failure_ = std::string("cannot ") + what + " the trace " + file + ": " + std::strerror(errno);
}

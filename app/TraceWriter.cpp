#include "TraceWriter.h"

#include <cmath>

#include "JsonLine.h"
#include "engine/Clock.h"

TraceWriter::~TraceWriter() {
    Close();
}

bool TraceWriter::Open(const std::string& destination) {
    Close();
    out_ = destination == "-" ? stdout : std::fopen(destination.c_str(), "wb");
    return out_ != nullptr;
}

void TraceWriter::Write(const char* kind, const nlohmann::ordered_json& body) {
    if (!out_) return;
    const double seconds = clock_ ? std::round(clock_->unscaledTime() * 1e6) / 1e6 : 0.0;
    line_ = "{\"t\":";
    JsonLine::AppendNumber(line_, seconds);
    line_ += ",\"frame\":";
    line_ += std::to_string(clock_ ? clock_->frameCount() : 0);
    line_ += ",\"kind\":";
    JsonLine::AppendString(line_, kind);
    for (const auto& [key, value] : body.items()) {
        line_ += ',';
        JsonLine::AppendString(line_, key);
        line_ += ':';
        JsonLine::Append(line_, value);
    }
    line_ += "}\n";
    std::fwrite(line_.data(), 1, line_.size(), out_);
}

void TraceWriter::Close() {
    if (!out_) return;
    std::fflush(out_);
    if (out_ != stdout) std::fclose(out_);
    out_ = nullptr;
}

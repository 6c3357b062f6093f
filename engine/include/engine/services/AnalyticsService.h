#pragma once

#include <cstdio>
#include <functional>
#include <string>

#include "engine/EngineService.h"

namespace engine {

enum class ProgressionStatus { Start, Complete, Fail };
const char* ProgressionStatusName(ProgressionStatus status);

// Level progression events. The backend here appends one JSON line per event to
// "analytics.jsonl" in the home directory; nothing goes over the network. Failures are not
// reported back to the game, as with a real analytics service: a file that cannot be written
// costs one warning and the events are dropped.
class AnalyticsService : public EngineService {
public:
    using EngineService::EngineService;
    ~AnalyticsService() override;

    // Also finds the file's path, so that the first event finds it made.
    void Initialize();
    bool initialized() const { return initialized_; }

    void ProgressionEvent(ProgressionStatus status, const std::string& progression);
    std::function<void(ProgressionStatus status, const std::string& progression)> onEvent;

    static constexpr const char* kFileName = "analytics.jsonl";

private:
    void Append(ProgressionStatus status, const std::string& progression);

    bool initialized_ = false;
    bool warned_ = false;
    std::FILE* file_ = nullptr;  // opened at the first event, kept open
    std::string filePath_;
};

}  // namespace engine

#include "engine/services/AnalyticsService.h"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/Engine.h"

namespace engine {

const char* ProgressionStatusName(ProgressionStatus status) {
    switch (status) {
        case ProgressionStatus::Start: return "Start";
        case ProgressionStatus::Complete: return "Complete";
        case ProgressionStatus::Fail: return "Fail";
    }
    return "?";
}

void AnalyticsService::ProgressionEvent(ProgressionStatus status, const std::string& progression) {
    Append(status, progression);
    if (onEvent) onEvent(status, progression);
}

void AnalyticsService::Append(ProgressionStatus status, const std::string& progression) {
    const nlohmann::ordered_json line = {{"time", engine().time().unscaledTime()},
                                 {"status", ProgressionStatusName(status)},
                                 {"progression", progression}};
    const std::filesystem::path& home = engine().homeDirectory();
    std::error_code ignored;
    std::filesystem::create_directories(home, ignored);
    std::ofstream out(home / kFileName, std::ios::app);
    out << line.dump() << '\n';
    if (out.good() || warned_) return;
    warned_ = true;
    engine().log().Warning("[AnalyticsService] cannot write " + (home / kFileName).string() +
                           "; progression events are dropped");
}

}  // namespace engine

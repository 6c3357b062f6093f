#include "engine/services/AnalyticsService.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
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
    const std::filesystem::path file = home / kFileName;
    // Never through a link: one planted at this path would have every event appended to
    // whatever file it points at.
    const std::string text = line.dump() + '\n';
    const int fd = ::open(file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
    bool ok = fd >= 0;
    const char* why = ok ? "" : std::strerror(errno);
    if (ok) {
        ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
        if (!ok) why = std::strerror(errno);
        ::close(fd);
    }
    if (ok || warned_) return;
    warned_ = true;
    engine().log().Warning("[AnalyticsService] cannot write " + file.string() + " (" + why +
                           "); progression events are dropped");
}

}  // namespace engine

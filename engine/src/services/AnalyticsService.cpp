#include "engine/services/AnalyticsService.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdio>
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

void AnalyticsService::Initialize() {
    initialized_ = true;
    filePath_ = (engine().homeDirectory() / kFileName).string();
}

void AnalyticsService::ProgressionEvent(ProgressionStatus status, const std::string& progression) {
    Append(status, progression);
    if (onEvent) onEvent(status, progression);
}

AnalyticsService::~AnalyticsService() {
    if (file_) std::fclose(file_);
}

namespace {

// Progression names are "Level_" and a number; anything else goes through the library's
// escaping.
bool PlainText(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == ' ' || c == '-';
    });
}

// Makes the folders above `file` that are not there, without any path object: the first event
// of a fresh install (its first start) comes in the middle of play.
void MakeFolders(const std::string& file) {
    char folder[4096];
    if (file.size() >= sizeof folder) return;  // open then fails and says why
    for (std::size_t at = 1; at < file.size(); ++at) {
        if (file[at] != '/') continue;
        file.copy(folder, at);
        folder[at] = '\0';
        ::mkdir(folder, 0755);  // one that cannot be made: the open says why
    }
}

}  // namespace

// The file stays open from the first event on, and the line is made on the stack: the win's
// Complete event comes in the middle of play and must not allocate.
void AnalyticsService::Append(ProgressionStatus status, const std::string& progression) {
    const char* why = "";
    // A home deleted while the game runs (a player clearing the game's data, a cleaner) takes
    // the open file with it, and events written there are lost without a word: the file is
    // made again, as the next save makes the preferences file again. The path is asked whether
    // it still leads to the open file, not the file for its link count, which the browser's
    // file system never brings to 0 (its fstat of a deleted file fails instead).
    if (file_) {
        struct stat opened {};
        struct stat atPath {};
        if (::fstat(::fileno(file_), &opened) != 0 || ::lstat(filePath_.c_str(), &atPath) != 0 ||
            atPath.st_ino != opened.st_ino || atPath.st_dev != opened.st_dev) {
            std::fclose(file_);
            file_ = nullptr;
        }
    }
    if (!file_) {
        if (filePath_.empty()) filePath_ = (engine().homeDirectory() / kFileName).string();
        MakeFolders(filePath_);
        // Never through a link: one planted at this path would have every event appended to
        // whatever file it points at.
        const int fd = ::open(filePath_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd >= 0) {
            file_ = ::fdopen(fd, "ab");
            if (!file_) {
                why = std::strerror(errno);
                ::close(fd);
            }
        } else {
            why = std::strerror(errno);
        }
    }
    bool written = false;
    if (file_) {
        char time[32];
        char* end = std::to_chars(time, time + sizeof time - 2, engine().time().unscaledTime()).ptr;
        // Whole numbers keep a decimal point, as the library writes them.
        if (std::none_of(time, end, [](char c) { return c == '.' || c == 'e' || c == 'n'; })) {
            *end++ = '.';
            *end++ = '0';
        }
        if (PlainText(progression)) {
            written = std::fprintf(file_, "{\"time\":%.*s,\"status\":\"%s\",\"progression\":\"%s\"}\n",
                                   static_cast<int>(end - time), time, ProgressionStatusName(status),
                                   progression.c_str()) > 0;
        } else {
            const std::string quoted = nlohmann::json(progression).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
            written = std::fprintf(file_, "{\"time\":%.*s,\"status\":\"%s\",\"progression\":%s}\n",
                                   static_cast<int>(end - time), time, ProgressionStatusName(status),
                                   quoted.c_str()) > 0;
        }
        written = std::fflush(file_) == 0 && written;
        if (!written) why = std::strerror(errno);
    }
    if (written || warned_) return;
    warned_ = true;
    engine().log().Warning("[AnalyticsService] cannot write " + filePath_ + " (" + why +
                           "); progression events are dropped");
}

}  // namespace engine

#include "engine/PreferencesStore.h"

#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>

#include <nlohmann/json.hpp>

#include "engine/Log.h"

namespace engine {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

using Value = std::variant<int, float, std::string>;
using Values = std::map<std::string, Value>;

constexpr int kFormatVersion = 1;

std::string Quoted(const fs::path& path) {
    // Appending, rather than "'" + ..., avoids a false -Wrestrict alarm from GCC 12.
    std::string text(1, '\'');
    text += path.string();
    text += '\'';
    return text;
}

std::string ErrnoText() {
    return std::strerror(errno);
}

// JSON has no NaN or infinity, so those are written as strings rather than lost to null.
json FloatToJson(float value) {
    if (std::isnan(value)) return "nan";
    if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
    return value;
}

std::optional<float> FloatFromJson(const json& value) {
    if (value.is_string()) {
        const auto& text = value.get_ref<const std::string&>();
        if (text == "nan") return std::numeric_limits<float>::quiet_NaN();
        if (text == "inf") return std::numeric_limits<float>::infinity();
        if (text == "-inf") return -std::numeric_limits<float>::infinity();
        return std::nullopt;
    }
    if (!value.is_number()) return std::nullopt;
    const auto number = value.get<double>();
    // Converting a double outside float's range is undefined, and no saved float gets there.
    if (std::fabs(number) > std::numeric_limits<float>::max()) return std::nullopt;
    return static_cast<float>(number);
}

std::optional<int> IntFromJson(const json& value) {
    if (value.is_number_unsigned()) {
        const auto number = value.get<uint64_t>();
        if (number > static_cast<uint64_t>(std::numeric_limits<int>::max())) return std::nullopt;
        return static_cast<int>(number);
    }
    if (!value.is_number_integer()) return std::nullopt;
    const auto number = value.get<int64_t>();
    if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(number);
}

json EntryToJson(const Value& value) {
    if (const int* i = std::get_if<int>(&value)) return {{"type", "int"}, {"value", *i}};
    if (const float* f = std::get_if<float>(&value)) return {{"type", "float"}, {"value", FloatToJson(*f)}};
    return {{"type", "string"}, {"value", std::get<std::string>(value)}};
}

std::optional<Value> EntryFromJson(const json& entry) {
    if (!entry.is_object()) return std::nullopt;
    const auto type = entry.find("type");
    const auto found = entry.find("value");
    if (type == entry.end() || !type->is_string() || found == entry.end()) return std::nullopt;
    const json& value = *found;
    if (*type == "int") {
        if (auto i = IntFromJson(value)) return Value{*i};
    } else if (*type == "float") {
        if (auto f = FloatFromJson(value)) return Value{*f};
    } else if (*type == "string" && value.is_string()) {
        return Value{value.get<std::string>()};
    }
    return std::nullopt;
}

std::string ToText(const Values& values) {
    json entries = json::object();
    for (const auto& [key, value] : values) entries[key] = EntryToJson(value);
    const json root = {{"version", kFormatVersion}, {"entries", std::move(entries)}};
    // Bytes that are not UTF-8 cannot be written as JSON; replacing them beats failing every save.
    return root.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
}

// On failure returns nullopt and says why in `reason`.
std::optional<Values> Parse(const std::string& text, std::string& reason) {
    const json root = json::parse(text, nullptr, false);
    if (root.is_discarded()) {
        reason = "not valid JSON";
        return std::nullopt;
    }
    if (!root.is_object()) {
        reason = "top level is not an object";
        return std::nullopt;
    }
    const auto version = root.find("version");
    if (version == root.end() || !version->is_number_integer() || *version != kFormatVersion) {
        reason = "missing or unsupported version";
        return std::nullopt;
    }
    const auto entries = root.find("entries");
    if (entries == root.end() || !entries->is_object()) {
        reason = "\"entries\" is missing or not an object";
        return std::nullopt;
    }
    Values values;
    for (const auto& [key, entry] : entries->items()) {
        auto value = EntryFromJson(entry);
        if (!value) {
            reason = "entry \"" + key + "\" has a bad type or value";
            return std::nullopt;
        }
        values.emplace(key, std::move(*value));
    }
    return values;
}

bool WriteAll(int fd, const std::string& data) {
    const char* next = data.data();
    std::size_t left = data.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, next, left);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        next += written;
        left -= static_cast<std::size_t>(written);
    }
    return true;
}

// Flushes to disk before the rename, so the rename can never publish a file whose data is
// still only in the page cache. The temporary file is always made fresh: whatever stands at its
// path (a file left by a killed save, or a planted link) is removed first, and the open neither
// follows a link nor reuses a file that appeared in between.
bool WriteDurably(const fs::path& path, const std::string& data, std::string& error) {
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) {
        error = "cannot remove the old temporary file " + Quoted(path) + ": " + ErrnoText();
        return false;
    }
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = "cannot create temporary file " + Quoted(path) + ": " + ErrnoText();
        return false;
    }
    bool ok = WriteAll(fd, data) && ::fsync(fd) == 0;
    if (!ok) error = "cannot write temporary file " + Quoted(path) + ": " + ErrnoText();
    if (::close(fd) != 0 && ok) {
        error = "cannot close temporary file " + Quoted(path) + ": " + ErrnoText();
        ok = false;
    }
    if (!ok) ::unlink(path.c_str());
    return ok;
}

// Reads the whole file; on failure says why in `error`.
bool ReadAll(const fs::path& path, std::string& text, std::string& error) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = ErrnoText();
        return false;
    }
    char chunk[4096];
    for (;;) {
        const ssize_t got = ::read(fd, chunk, sizeof chunk);
        if (got == 0) break;
        if (got < 0) {
            if (errno == EINTR) continue;
            error = ErrnoText();
            ::close(fd);
            return false;
        }
        text.append(chunk, static_cast<std::size_t>(got));
    }
    ::close(fd);
    return true;
}

// Makes the rename itself durable. Best effort: the new file is already in place, and a
// directory that cannot be opened for syncing is no reason to report the save as failed.
void SyncDirectory(const fs::path& dir) {
    const int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

fs::path TemporaryPath(const fs::path& file) {
    fs::path temp = file;
    temp += ".tmp";
    return temp;
}

bool ReplaceAtomically(const fs::path& file, const std::string& data, std::string& error) {
    const fs::path dir = file.parent_path();
    std::error_code ec;
    if (!dir.empty()) fs::create_directories(dir, ec);
    if (ec) {
        error = "cannot create directory " + Quoted(dir) + ": " + ec.message();
        return false;
    }
    const fs::path temp = TemporaryPath(file);
    if (!WriteDurably(temp, data, error)) return false;
    if (::rename(temp.c_str(), file.c_str()) != 0) {
        error = "cannot rename " + Quoted(temp) + " over it: " + ErrnoText();
        ::unlink(temp.c_str());
        return false;
    }
    SyncDirectory(dir);
    return true;
}

fs::path FreeAsidePath(const fs::path& file) {
    fs::path candidate = file;
    candidate += ".corrupt";
    std::error_code ec;
    for (int n = 1; fs::exists(fs::symlink_status(candidate, ec)); ++n) {
        candidate = file;
        candidate += ".corrupt." + std::to_string(n);
    }
    return candidate;
}

fs::path HomeDirectory() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    if (const passwd* user = ::getpwuid(::getuid()); user && user->pw_dir) return user->pw_dir;
    return {};
}

}  // namespace

PreferencesStore::PreferencesStore(fs::path file, Log* log) : file_(std::move(file)), log_(log) {
    RemoveStaleTemporary();
    Load();
    std::map<std::string, Value> made;
    for (int i = 0; i < kSpareEntries; ++i) made.emplace(std::to_string(i), 0);
    spares_.reserve(kSpareEntries);
    while (!made.empty()) spares_.push_back(made.extract(made.begin()));
}

// As values_[key] = value, with a spare entry for a new key while there is one.
template <class V>
void PreferencesStore::Put(const std::string& key, V&& value) {
    if (const auto it = values_.find(key); it != values_.end()) {
        it->second = std::forward<V>(value);
        return;
    }
    if (spares_.empty()) {
        values_.emplace(key, std::forward<V>(value));
        return;
    }
    auto entry = std::move(spares_.back());
    spares_.pop_back();
    entry.key() = key;
    entry.mapped() = std::forward<V>(value);
    values_.insert(std::move(entry));
}

void PreferencesStore::SetInt(const std::string& key, int value) { Put(key, value); }
void PreferencesStore::SetFloat(const std::string& key, float value) { Put(key, value); }
void PreferencesStore::SetString(const std::string& key, std::string value) { Put(key, std::move(value)); }

template <class V>
const V* PreferencesStore::Find(const std::string& key) const {
    const auto it = values_.find(key);
    return it == values_.end() ? nullptr : std::get_if<V>(&it->second);
}

int PreferencesStore::GetInt(const std::string& key, int fallback) const {
    const int* value = Find<int>(key);
    return value ? *value : fallback;
}

float PreferencesStore::GetFloat(const std::string& key, float fallback) const {
    const float* value = Find<float>(key);
    return value ? *value : fallback;
}

std::string PreferencesStore::GetString(const std::string& key, std::string fallback) const {
    const std::string* value = Find<std::string>(key);
    return value ? *value : std::move(fallback);
}

bool PreferencesStore::Save() {
    if (!writable_) {
        // The file holds progress this run could not read; an empty store saved over it would
        // lose that progress for good.
        if (!refusalReported_)
            Report(LogLevel::Error, "not saving preferences: " + Quoted(file_) +
                                        " could not be read at start and is kept as it is");
        refusalReported_ = true;
        return false;
    }
    std::string error;
    if (!ReplaceAtomically(file_, ToText(values_), error)) {
        // A full disk or a read-only home fails every save of the run the same way, and the
        // game saves at each purchase: one line says so, and the next that differs.
        ++failedSaves_;
        if (error != lastFailure_)
            Report(LogLevel::Error, "cannot save preferences to " + Quoted(file_) + ": " + error +
                                        " (progress saved before, if any, is kept as it was; later saves "
                                        "that fail the same way say nothing more)");
        lastFailure_ = std::move(error);
        return false;
    }
    if (failedSaves_ > 0)
        Report(LogLevel::Info, "saved preferences to " + Quoted(file_) + " again, after " +
                                   std::to_string(failedSaves_) + (failedSaves_ == 1 ? " failed save" : " failed saves"));
    failedSaves_ = 0;
    lastFailure_.clear();
    if (onSave) onSave();
    return true;
}

fs::path PreferencesStore::DefaultDirectory() {
    // The XDG rules ignore a relative XDG_DATA_HOME.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && fs::path(xdg).is_absolute()) {
        return fs::path(xdg) / "digit-runner";
    }
    return HomeDirectory() / ".local" / "share" / "digit-runner";
}

// A save killed between writing its temporary file and the rename leaves that file behind; the
// store on disk is still whole, so the leftover only needs to go.
void PreferencesStore::RemoveStaleTemporary() {
    const fs::path temp = TemporaryPath(file_);
    std::error_code ec;
    const fs::file_status status = fs::symlink_status(temp, ec);
    if (!fs::exists(status)) return;
    if (fs::is_directory(status)) {
        // Every save writes its new file at this path: a folder standing there, made by a
        // person or a tool, would refuse them all for the whole run. It is moved aside whole,
        // as a damaged store is.
        const fs::path aside = FreeAsidePath(temp);
        if (::rename(temp.c_str(), aside.c_str()) == 0) {
            Report(LogLevel::Warning, "moved the folder " + Quoted(temp) + " aside to " + Quoted(aside) +
                                          ": every save writes its new file at that path");
        } else {
            Report(LogLevel::Warning, "cannot move the folder " + Quoted(temp) + " aside (" + ErrnoText() +
                                          "): every save writes its new file at that path and will fail");
        }
        return;
    }
    if (::unlink(temp.c_str()) == 0) {
        Report(LogLevel::Info, "removed " + Quoted(temp) + ", left by an interrupted save");
    } else {
        Report(LogLevel::Warning, "cannot remove " + Quoted(temp) + ", left by an interrupted save: " + ErrnoText());
    }
}

void PreferencesStore::Load() {
    std::error_code ec;
    const fs::file_status status = fs::status(file_, ec);
    if (ec && status.type() != fs::file_type::not_found) {
        writable_ = false;
        Report(LogLevel::Error, "cannot look at preferences file " + Quoted(file_) + " (" + ec.message() +
                                    "); starting empty and saving nothing over it");
        return;
    }
    if (!fs::exists(status)) return;
    if (!fs::is_regular_file(status)) {
        writable_ = false;
        Report(LogLevel::Error, "preferences file " + Quoted(file_) +
                                    " is not a regular file; starting empty and saving nothing over it");
        return;
    }
    std::string text;
    std::string error;
    if (!ReadAll(file_, text, error)) {
        writable_ = false;
        Report(LogLevel::Error, "cannot read preferences file " + Quoted(file_) + " (" + error +
                                    "); starting empty and saving nothing over it");
        return;
    }
    std::string reason;
    auto values = Parse(text, reason);
    if (!values) {
        MoveAsideCorrupt(reason);
        return;
    }
    values_ = std::move(*values);
}

// Moving the file aside rather than overwriting it keeps the player's progress for a manual
// rescue, while the game carries on from an empty store.
void PreferencesStore::MoveAsideCorrupt(const std::string& reason) {
    const fs::path aside = FreeAsidePath(file_);
    const std::string problem = "preferences file " + Quoted(file_) + " is corrupt (" + reason + ")";
    std::error_code ec;
    fs::rename(file_, aside, ec);
    if (ec) {
        // Saving over it now would lose the only copy.
        writable_ = false;
        Report(LogLevel::Warning, problem + " and could not be moved to " + Quoted(aside) + ": " +
                                      ec.message() + "; starting empty and saving nothing over it");
    } else {
        Report(LogLevel::Warning, problem + "; moved it to " + Quoted(aside) + " and started empty");
    }
}

void PreferencesStore::Report(LogLevel level, const std::string& text) const {
    if (log_) log_->Write(level, text);
}

}  // namespace engine

#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace engine {

class Log;
enum class LogLevel;

// The player's persisted progress: typed values by key, kept in one JSON file. Changes stay in
// memory until Save, which replaces the file atomically so a crash leaves the old or the new
// progress, never a torn file. The temporary file of a save is made fresh and never through a
// link; one left by a killed save goes at the next start. A file that is there but cannot be
// read is never saved over.
class PreferencesStore {
public:
    explicit PreferencesStore(std::filesystem::path file, Log* log = nullptr);

    // A key stored with another type reads as the fallback: a changed type is a changed meaning.
    int GetInt(const std::string& key, int fallback = 0) const;
    float GetFloat(const std::string& key, float fallback = 0.0f) const;
    std::string GetString(const std::string& key, std::string fallback = "") const;

    void SetInt(const std::string& key, int value);
    void SetFloat(const std::string& key, float value);
    void SetString(const std::string& key, std::string value);

    bool HasKey(const std::string& key) const { return values_.contains(key); }
    void DeleteKey(const std::string& key) { values_.erase(key); }
    void DeleteAll() { values_.clear(); }

    // False, with an error in the log, when the file cannot be replaced, and also when the file
    // that was there at start could not be read: that file is kept as it is. Saves that keep
    // failing for the same reason are reported once; the first success after them says so.
    bool Save();
    const std::filesystem::path& File() const { return file_; }

    std::function<void()> onSave;

    static std::filesystem::path DefaultDirectory();

private:
    using Value = std::variant<int, float, std::string>;

    template <class V>
    const V* Find(const std::string& key) const;
    template <class V>
    void Put(const std::string& key, V&& value);

    void RemoveStaleTemporary();
    void Load();
    void MoveAsideCorrupt(const std::string& reason);
    void Report(LogLevel level, const std::string& text) const;

    std::filesystem::path file_;
    Log* log_;
    std::map<std::string, Value> values_;
    // Entries made with the store, not yet in it: a key set for the first time (a fresh
    // install's first win stores the coins) takes one instead of allocating in the middle of play.
    // They are no keys: nothing of them is read, saved or listed.
    static constexpr int kSpareEntries = 16;
    std::vector<std::map<std::string, Value>::node_type> spares_;
    bool writable_ = true;
    bool refusalReported_ = false;
    int failedSaves_ = 0;      // since the last save that succeeded
    std::string lastFailure_;  // why the last of them failed, as reported
};

}  // namespace engine

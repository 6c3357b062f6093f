#pragma once

#include <gtest/gtest.h>
#include <sys/types.h>

#include <filesystem>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

// What one run of the built digit-runner left behind.
struct RunResult {
    int exitCode = -1;
    std::string out;
    std::string err;
    std::string traceText;
    std::vector<nlohmann::json> trace;

    // The records of one kind, in trace order.
    std::vector<nlohmann::json> Kind(const std::string& kind) const;
    // The position of the first record that has every key of `match`, or -1.
    int Find(const nlohmann::json& match, int from = 0) const;
    // Short forms of the records that tell the story: "scene loaded Boot", "level
    // OnLevelInitialized", "state entered MainMenuState", "analytics Start Level_1", "prefs save".
    std::vector<std::string> Story() const;
};

// Starts the built runner with `arguments` and returns at once, its output thrown away, with
// `environment` ("NAME=value" each) set before the test's own; -1 when it could not start.
// For tests that stop it midway (waitpid, kill) rather than wait for it.
pid_t SpawnRunner(const std::vector<std::string>& arguments, const std::vector<std::string>& environment = {});

// Runs the runner as a subprocess with a fresh home directory per test, so runs never share
// or touch a real player's progress.
class RunnerTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    const std::filesystem::path& home() const { return home_; }
    std::filesystem::path Dir(const std::string& name) const { return work_ / name; }
    // Writes a file under the test's work folder (folders are made as needed) and returns it.
    std::filesystem::path Write(const std::string& relative, const std::string& text) const;
    std::filesystem::path Script(const std::string& text) const { return Write("script.txt", text); }
    void StorePrefs(const nlohmann::json& entries) const;
    nlohmann::json StoredPrefs() const;

    // Adds --home and --trace unless the arguments bring their own.
    RunResult Run(std::vector<std::string> arguments) const;

    static std::filesystem::path TestData(const std::string& relative) {
        return std::filesystem::path(DR_TEST_DATA_DIR) / "app" / relative;
    }

private:
    std::filesystem::path work_;
    std::filesystem::path home_;
};

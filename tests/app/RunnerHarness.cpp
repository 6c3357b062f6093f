/*
 * Starts the built runner as a child process and turns what it leaves behind into data a test can
 * check. SetUp makes a work folder with a home in it, and Write and StorePrefs fill them before a
 * start. Run then goes through the shell, waits, and reads output, errors and trace back into a
 * RunResult, whose Kind, Find and Story search the parsed records. SpawnRunner goes round all
 * that: it adds no arguments, keeps no output, and leaves the waiting to its caller.
 */
#include "RunnerHarness.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

// A file that is missing gives the same empty string as an empty one; StoredPrefs and Run both
// count on that.
std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Inside single quotes the shell takes every character as it is except the quote itself, so that
// one closes the string, adds an escaped quote and opens it again: it's becomes 'it'\''s'. An
// empty argument becomes '' and still reaches the runner as an argument.
std::string Quote(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

bool Has(const std::vector<std::string>& arguments, const std::string& option) {
    return std::find(arguments.begin(), arguments.end(), option) != arguments.end();
}

}  // namespace

extern char** environ;

pid_t SpawnRunner(const std::vector<std::string>& arguments, const std::vector<std::string>& environment) {
    std::vector<char*> argv{const_cast<char*>(DR_RUNNER_PATH)};
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> variables;
    // The caller's variables come first, so a lookup that stops at the first match, as getenv
    // commonly does, finds them before an inherited one of the same name.
    for (const std::string& variable : environment) variables.push_back(const_cast<char*>(variable.c_str()));
    for (char** variable = environ; *variable; ++variable) variables.push_back(*variable);
    variables.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    // posix_spawn returns the error number instead of setting errno, and on failure the content of
    // pid is not to be relied on, hence the explicit -1 below.
    const int error = posix_spawn(&pid, DR_RUNNER_PATH, &files, nullptr, argv.data(), variables.data());
    posix_spawn_file_actions_destroy(&files);
    return error == 0 ? pid : -1;
}

std::vector<nlohmann::json> RunResult::Kind(const std::string& kind) const {
    std::vector<nlohmann::json> records;
    for (const auto& record : trace)
        if (record.value("kind", "") == kind) records.push_back(record);
    return records;
}

// A negative start counts as 0 and one past the end gives -1. Extra keys in a record do not
// matter, so passing the last hit plus one finds the next match.
int RunResult::Find(const nlohmann::json& match, int from) const {
    for (int i = std::max(from, 0); i < static_cast<int>(trace.size()); ++i) {
        const auto& record = trace[static_cast<std::size_t>(i)];
        bool all = true;
        for (const auto& [key, value] : match.items())
            all = all && record.contains(key) && record[key] == value;
        if (all) return i;
    }
    return -1;
}

// Kinds without a branch here, such as log, dump and error, are left out, so a story can be
// compared whole without listing them.
std::vector<std::string> RunResult::Story() const {
    std::vector<std::string> story;
    for (const auto& r : trace) {
        const std::string kind = r.value("kind", "");
        if (kind == "scene")
            story.push_back("scene loaded " + r.value("name", ""));
        else if (kind == "level")
            story.push_back("level " + r.value("event", ""));
        else if (kind == "state")
            story.push_back("state " + r.value("event", "") + " " + r.value("state", ""));
        else if (kind == "analytics")
            story.push_back("analytics " + r.value("status", "") + " " + r.value("progression", ""));
        else if (kind == "prefs")
            story.push_back("prefs " + r.value("event", ""));
    }
    return story;
}

void RunnerTest::SetUp() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The process id keeps a release and a sanitizer run of the same test apart.
    std::string name = std::string("dr-runner-") + info->test_suite_name() + "-" + info->name() + "-" +
                       std::to_string(getpid());
    // Parameterized tests have a slash in their names, which would otherwise split the folder name
    // into nested folders.
    std::replace(name.begin(), name.end(), '/', '-');
    work_ = std::filesystem::temp_directory_path() / name;
    // Process ids come round again, so a run that never reached TearDown may have left a folder of
    // this name.
    std::filesystem::remove_all(work_);
    home_ = work_ / "home";
    std::filesystem::create_directories(home_);
}

void RunnerTest::TearDown() {
    std::filesystem::remove_all(work_);
}

std::filesystem::path RunnerTest::Write(const std::string& relative, const std::string& text) const {
    const std::filesystem::path file = work_ / relative;
    std::filesystem::create_directories(file.parent_path());
    // Binary mode keeps carriage returns and odd bytes as given. The temporary stream closes at
    // the end of the statement, so the file is complete before a runner reads it.
    std::ofstream(file, std::ios::binary) << text;
    return file;
}

// Replaces the whole store and writes each entry as an int: levelindex 7 becomes {"type": "int",
// "value": 7}. The home folder must exist, so a test that removed it has to make it again first.
void RunnerTest::StorePrefs(const nlohmann::json& entries) const {
    nlohmann::json file = {{"version", 1}, {"entries", nlohmann::json::object()}};
    for (const auto& [key, value] : entries.items())
        file["entries"][key] = {{"type", "int"}, {"value", value}};
    std::ofstream(home_ / "prefs.json") << file.dump();
}

// Gives JSON null when there is no stored file, and otherwise the bare values by key, without
// their types.
nlohmann::json RunnerTest::StoredPrefs() const {
    const std::string text = ReadFile(home_ / "prefs.json");
    if (text.empty()) return nullptr;
    const nlohmann::json file = nlohmann::json::parse(text);
    nlohmann::json values = nlohmann::json::object();
    for (const auto& [key, entry] : file["entries"].items()) values[key] = entry["value"];
    return values;
}

RunResult RunnerTest::Run(std::vector<std::string> arguments) const {
    const std::filesystem::path tracePath = work_ / "trace.jsonl";
    // Without this, a run refused before it opens its trace would appear to have the records of
    // the run before it.
    std::filesystem::remove(tracePath);
    // In front, so a case can end the line with an option that lacks its value.
    if (!Has(arguments, "--home")) arguments.insert(arguments.begin(), {"--home", home_.string()});
    if (!Has(arguments, "--trace")) arguments.insert(arguments.begin(), {"--trace", tracePath.string()});
    std::string command = Quote(DR_RUNNER_PATH);
    for (const auto& argument : arguments) command += " " + Quote(argument);
    command += " >" + Quote((work_ / "stdout.txt").string()) + " 2>" + Quote((work_ / "stderr.txt").string());

    RunResult result;
    const int status = std::system(command.c_str());
    // A shell reports a child killed by a signal as 128 plus the signal number; the second branch
    // gives the same number when the signal ended the shell process itself. Signal 11 reads as 139
    // either way.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    result.out = ReadFile(work_ / "stdout.txt");
    result.err = ReadFile(work_ / "stderr.txt");
    // When the arguments name another trace, this file does not exist, and both traceText and
    // trace stay empty.
    result.traceText = ReadFile(tracePath);
    std::istringstream lines(result.traceText);
    for (std::string line; std::getline(lines, line);)
        if (!line.empty()) result.trace.push_back(nlohmann::json::parse(line));
    return result;
}

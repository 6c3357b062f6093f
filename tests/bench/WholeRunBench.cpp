#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "BenchFigures.h"

extern char** environ;

// The whole level-1 win as a player's tester runs it: a new digit-runner process, headless,
// from exec through start-up, the run, the fight and the reward to its exit.
namespace {

// The simulated seconds of the script: it quits at 31.5 s.
constexpr double kScriptSeconds = 31.5;

// Runs the program to its end with its output thrown away; false when it could not run or
// failed.
bool RunQuietly(const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    const int started = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (started != 0) return false;
    int status = 0;
    if (waitpid(child, &status, 0) != child) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void BM_WholeLevelOneWinHeadless(benchmark::State& state) {
    const auto home = std::filesystem::temp_directory_path() / "dr-whole-win-bench";
    const std::string script = std::string(DR_TEST_DATA_DIR) + "/app/playthrough/win_level1.txt";
    for (auto _ : state) {
        std::filesystem::remove_all(home);
        const auto start = std::chrono::steady_clock::now();
        if (!RunQuietly({DR_RUNNER_PATH, "--headless", "--home", home.string(), "--script", script})) {
            state.SkipWithError("digit-runner failed");
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    std::filesystem::remove_all(home);
}
BENCHMARK(BM_WholeLevelOneWinHeadless)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

[[maybe_unused]] const int kFigures = bench::AddFigures([](const bench::Results& results) {
    std::vector<bench::Figure> figures;
    const auto run = results.find("BM_WholeLevelOneWinHeadless/iterations:10/manual_time");
    if (run == results.end()) return figures;
    figures.push_back({"level-1 win headless, start-up included: game s", kScriptSeconds,
                       "wall-clock s of the whole process", run->second.seconds, "ratio >= 2000"});
    return figures;
});

}  // namespace

/*
 * Spawns a program with its output redirected, blocks until it ends and takes its costs from the
 * usage that the wait itself returns.
 */
#include "ChildProcess.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <chrono>

extern char** environ;

// The first argument is used as the program's path with no PATH search, so the list must not be
// empty.
ChildProcess ChildProcess::Run(const std::vector<std::string>& arguments, const std::string& output) {
    ChildProcess result;
    std::vector<char*> argv;
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    // posix_spawn finds the end of the arguments by this null.
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const auto start = std::chrono::steady_clock::now();
    pid_t child = 0;
    const int started = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (started != 0) return result;
    int status = 0;
    rusage usage{};
    // wait4 reports this child's usage alone, so earlier children don't add to it.
    if (wait4(child, &status, 0, &usage) != child) return result;
    result.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6; };
    result.cpuSeconds = seconds(usage.ru_utime) + seconds(usage.ru_stime);
    // Linux gives ru_maxrss in KiB: 51200 becomes 50.
    result.peakMiB = static_cast<double>(usage.ru_maxrss) / 1024.0;
    // A child killed by a signal leaves ok false, yet its costs stay filled in.
    result.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return result;
}

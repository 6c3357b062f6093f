/*
 * Turns the command line into one run and its exit status. Options are parsed and checked for
 * conflicts first; then help, the designer commands and validation each answer and return before a
 * script is read. What remains is a game run, in the window when the build has one and --headless
 * is absent, otherwise through HeadlessRunner. With --verify-trace the headless run's trace is
 * afterwards compared with a stored one, and that result becomes the exit status.
 */
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <string>
#include <vector>

#include "DataValidator.h"
#include "DesignerCommands.h"
#include "DesignerOptions.h"
#include "HeadlessRunner.h"
#include "ProcessEnd.h"
#include "RunnerExit.h"
#include "RunnerOptions.h"
#include "ScriptParser.h"
#include "ShippedAssets.h"
#include "TraceVerifier.h"
#include "WindowOptions.h"
#ifdef DR_WINDOW
#include "WindowModule.h"
#endif

namespace {
// Hands the status back so that a caller can report and leave in one statement.
int Fail(int status, const std::string& message) {
    std::fprintf(stderr, "digit-runner: %s\n", message.c_str());
    return status;
}
}  // namespace

int main(int argc, char** argv) {
    RunnerOptions options;
    std::vector<std::string> arguments(argv + 1, argv + argc);
    WindowOptions window;
    DesignerOptions designer;
    try {
        // Three parsers share this one list, and RunnerOptions comes last. The checks below wait
        // for all of them, since each conflict spans two sets of options.
        designer = DesignerOptions::Take(arguments);
#ifdef DR_WINDOW
        window = WindowOptions::Take(arguments);
#endif
        options = RunnerOptions::Parse(arguments);
        if (!window.screenshot.empty() && options.headless)
            throw UsageError("--screenshot needs the window, not --headless");
        // With both flags given, the message names only --gles.
        if ((window.gles || window.uncapped) && options.headless)
            throw UsageError(std::string(window.gles ? "--gles" : "--uncapped") + " needs the window, not --headless");
        if (!designer.record.empty() && options.headless)
            throw UsageError("--record needs the window, not --headless");
        // A recording keeps the progress file the session starts from, which would not hold it.
        if (designer.level > 0 && !designer.record.empty())
            throw UsageError("--level with --record: the replay starts from the recording's progress file; "
                             "store the level in the home's prefs.json instead");
        if (designer.noHotReload && options.headless)
            throw UsageError("--no-hot-reload needs the window, not --headless (headless never reloads)");
        if (!designer.verifyTrace.empty() && !options.headless)
            throw UsageError("--verify-trace replays headless: add --headless");
        // The comparison opens the replay's trace by path after the run, so it needs a real file.
        if (!designer.verifyTrace.empty() && options.trace == "-")
            throw UsageError("--verify-trace writes the replay's trace to a file: --trace FILE or none");
        // A folder reads as an empty trace, and the replay would be blamed for differing.
        if (std::error_code ec; !designer.verifyTrace.empty() && std::filesystem::is_directory(designer.verifyTrace, ec))
            throw UsageError("--verify-trace needs the stored trace, a file, not the directory '" +
                             designer.verifyTrace.string() + "'");
    } catch (const UsageError& error) {
        return Fail(kExitUsage, error.what());
    }
    // Tested after the conflict checks, so --help beside conflicting options still ends as a usage
    // error.
    if (options.help) {
        std::fputs(RunnerOptions::HelpText(), stdout);
        std::fputs(DesignerOptions::HelpText(), stdout);
        return kExitOk;
    }
    // Balancing wins when a bot is asked for as well.
    if (designer.Balancing() || !designer.bot.empty()) {
        const auto shipped = ShippedAssets::Find();
        if (!shipped) return Fail(kExitData, ShippedAssets::NotFoundMessage());
        return designer.Balancing() ? DesignerCommands::Balance(designer, options, *shipped)
                                    : DesignerCommands::Bot(designer, options, *shipped);
    }
    if (options.validate) {
        const auto shipped = ShippedAssets::Find();
        if (!shipped) return Fail(kExitData, ShippedAssets::NotFoundMessage());
        // The shipped assets come first, then the --data roots in the order given.
        std::vector<std::filesystem::path> roots{*shipped};
        roots.insert(roots.end(), options.dataRoots.begin(), options.dataRoots.end());
        try {
            return DataValidator::Run(roots) == 0 ? kExitOk : kExitData;
        } catch (const std::runtime_error& error) {
            return Fail(kExitData, error.what());
        }
    }
    // Set only here, past the designer commands, which receive the designer options themselves.
    options.startLevel = designer.level;
#ifndef DR_WINDOW
    if (!options.headless) std::fputs("digit-runner: no window backend yet; running headless\n", stderr);
#endif

    const auto assets = ShippedAssets::Find();
    if (!assets)
        return Fail(kExitData, ShippedAssets::NotFoundMessage());

    std::vector<ScriptCommand> script;
    if (!options.script.empty()) {
        try {
            script = ScriptParser::ParseFile(options.script);
        } catch (const ScriptError& error) {
            // A script that does not parse counts as a usage error, unlike missing assets, which
            // give the data status.
            return Fail(kExitUsage, error.what());
        }
        // A recording replayed at another frame time or seed is another run, and would compare
        // as a changed game: the replay says so rather than let it pass.
        std::ifstream in(options.script);
        std::string first;
        std::getline(in, first);
        const auto recorded = ScriptParser::RecordedAt(first);
        // Both values must match exactly. A mismatch only warns and the run goes on; a script
        // whose first line yields no recorded values is not compared.
        if (options.headless && recorded && (recorded->dt != options.dt || recorded->seed != options.seed)) {
            char text[320];
            // Nine significant digits keep two different floats distinct in print. The casts match
            // the argument types to the format on every platform.
            std::snprintf(text, sizeof text,
                          "warning: the recording was made at --dt %.9g --seed %llu and is replayed at --dt %.9g "
                          "--seed %llu: that is another run",
                          static_cast<double>(recorded->dt), static_cast<unsigned long long>(recorded->seed),
                          static_cast<double>(options.dt), static_cast<unsigned long long>(options.seed));
            std::fprintf(stderr, "digit-runner: %s\n", text);
        }
    }

#ifdef DR_WINDOW
    // Options, script and window options are moved from here, so this branch has to return. A
    // build without DR_WINDOW lacks it and falls through to the headless run.
    if (!options.headless) {
        WindowLaunch launch{std::move(options), *assets,         std::move(script),
                            std::move(window),  designer.record, !designer.noHotReload};
        // The window run leaves its window to the process's end, which follows at once.
        return process_end::End(WindowModule::Run(launch));
    }
#endif
    std::filesystem::path replayed;
    bool ownTrace = false;
    if (!designer.verifyTrace.empty()) {
        ownTrace = options.trace.empty();
        // Without --trace the replay writes to a temporary file. The process id keeps simultaneous
        // runs apart: process 4711 writes digit-runner-replay-4711.jsonl.
        if (ownTrace)
            options.trace = (std::filesystem::temp_directory_path() /
                             ("digit-runner-replay-" + std::to_string(::getpid()) + ".jsonl")).string();
        // Copied before options is moved into the runner; an empty path later means that no
        // comparison was asked for.
        replayed = options.trace;
    }
    HeadlessRunner runner(std::move(options), *assets, std::move(script));
    if (!runner.OpenTrace()) return kExitUsage;
    const int status = runner.Run();
    // A run that did not end well returns its own status, and its trace is not compared.
    if (replayed.empty() || status != kExitOk) return status;
    const int compared = TraceVerifier::Compare(designer.verifyTrace, replayed, stdout);
    // Only the temporary trace is deleted; a file named with --trace stays.
    if (ownTrace) std::filesystem::remove(replayed);
    return compared;
}

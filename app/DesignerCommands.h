#pragma once

#include <filesystem>

#include "DesignerOptions.h"
#include "RunnerOptions.h"

// A level that cannot be won or cannot be lost, or a bot run that disagrees with the solver.
constexpr int kExitUnfair = 3;

// Runs the level designers' tools for the runner: the balance of the level list, and the bot.
class DesignerCommands {
public:
    // 0 when every level solved can be won and can be lost, kExitUnfair otherwise.
    static int Balance(const DesignerOptions& designer, const RunnerOptions& options,
                       const std::filesystem::path& assets);
    // 0 when the run agrees with the solver on the route, kExitUnfair when it does not.
    static int Bot(const DesignerOptions& designer, const RunnerOptions& options, const std::filesystem::path& assets);
};

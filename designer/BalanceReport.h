#pragma once

#include <cstdio>
#include <filesystem>
#include <vector>

#include <nlohmann/json.hpp>

#include "designer/LevelBalance.h"

// How the balance of the level list is shown: a table for people, JSON for tools (its
// routes can be handed back to the bot), and a chart of the number along each track.
class BalanceReport {
public:
    static void WriteTable(std::FILE* out, const std::vector<LevelBalance>& levels);
    static nlohmann::ordered_json Json(const std::vector<LevelBalance>& levels);
    static nlohmann::ordered_json RouteJson(const LevelBalance& level, const RouteOutcome& route);
    // One panel a level: the best route's number and the worst's along z, the boss's number
    // and the two thirds of it that a weaker player must beat.
    static std::string Svg(const std::vector<LevelBalance>& levels);
};

#pragma once

#include <filesystem>
#include <string>
#include <vector>

// The level designers' options of the runner, taken out of the command line before the
// runner's own options are read.
struct DesignerOptions {
    bool balance = false;                // --balance: the table on standard output
    std::filesystem::path balanceJson;   // --balance-json FILE
    std::filesystem::path balanceChart;  // --balance-chart FILE.svg
    std::string bot;                     // --bot best|worst|ROUTE.json
    int level = 0;                       // --level N: 1-based place in the level list; 0: all
    int startNumber = 0;                 // --start-number N: the player's upgrade; 0: the home's
    float kickPower = 0.0f;              // --kick-power P: the player's upgrade; 0: the home's
    std::filesystem::path record;        // --record FILE: the window's input as a script
    std::filesystem::path verifyTrace;   // --verify-trace FILE: the replay's trace against FILE
    bool noHotReload = false;            // --no-hot-reload: the window leaves changed files alone

    bool Balancing() const { return balance || !balanceJson.empty() || !balanceChart.empty(); }

    // Removes the designer options from `arguments`; throws UsageError for a bad one.
    static DesignerOptions Take(std::vector<std::string>& arguments);
    static const char* HelpText();
};

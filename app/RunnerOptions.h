#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

// A command line the runner cannot act on; the message says which argument and why.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// For every option that takes one value: given twice, one of the two would silently win.
void RefuseRepeatedOption(std::set<std::string>& seen, const std::string& option);
// An option where a value should be means the value was left out ("--script --until 3"), and
// the option would be taken for a file name.
const std::string& RefuseOptionAsValue(const std::string& option, const std::string& value);

// What one run of digit-runner was asked to do.
struct RunnerOptions {
    bool headless = false;
    bool help = false;
    bool validate = false;  // check every data file and exit
    float dt = 1.0f / 30.0f;  // within kMinimumDt to kMaximumDt
    std::vector<std::filesystem::path> dataRoots;  // overlaid on the shipped assets, in order
    std::filesystem::path home;                    // empty: the user's data directory
    std::uint64_t seed = 0;
    std::optional<double> until;
    std::filesystem::path script;
    std::string trace;  // a file, "-" for standard output, empty for none
    std::string scene = "Boot";
    // A place in the level list from 1 to start the game at (the designers' --level), stored
    // as the player's progress before the first scene loads; 0 plays the stored level.
    int startLevel = 0;

    static constexpr double kMinimumDt = 0.0001;
    static constexpr double kMaximumDt = 1.0;

    // Throws UsageError for an unknown option, a missing value or a value out of range.
    static RunnerOptions Parse(const std::vector<std::string>& arguments);
    static const char* HelpText();
};

/*
 * Splits the command line into the designers' options and the rest. Take walks the words once,
 * converts and checks the values of the options it knows, and hands the other words back in their
 * old order for the runner's own parser. Rules that involve several options are tested after the
 * walk, so the order in which they are typed does not matter. Bad input is thrown as UsageError.
 */
#include "DesignerOptions.h"

#include <charconv>
#include <cmath>
#include <set>

#include "RunnerOptions.h"

namespace {
// The whole text must be the number: "3x" stops early, "99999999999" is out of range, and an empty
// text or "+3" does not parse. 0 is refused because DesignerOptions::level uses it for "not
// given".
int ParseLevel(const std::string& text) {
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < 1)
        throw UsageError("--level needs a place in the level list from 1, not '" + text + "'");
    return value;
}
// Follows the same rules as ParseLevel; 0 is refused because it stands for the home's own start
// number.
int ParseStartNumber(const std::string& text) {
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < 1)
        throw UsageError("--start-number needs a whole number from 1, not '" + text + "'");
    return value;
}

// The test is written as !(value > 0) so that "nan", which from_chars accepts, is refused too;
// "inf" passes that test and is caught by isfinite.
float ParseKickPower(const std::string& text) {
    float value = 0.0f;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || !(value > 0.0f) || !std::isfinite(value))
        throw UsageError("--kick-power needs a number above 0, not '" + text + "'");
    return value;
}
}  // namespace

DesignerOptions DesignerOptions::Take(std::vector<std::string>& arguments) {
    DesignerOptions options;
    std::vector<std::string> rest;
    std::set<std::string> seen;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& option = arguments[i];
        // Fetches the word after the option and moves `i` past it, so the loop does not read the
        // value as an option. `option` still refers to the name afterwards, and the references
        // stay valid because `arguments` is not changed during the loop. An empty value counts as
        // missing. Options without a value never come through here, so a second --balance merely
        // sets the flag again.
        auto value = [&]() -> const std::string& {
            if (i + 1 >= arguments.size() || arguments[i + 1].empty()) throw UsageError(option + " needs a value");
            RefuseRepeatedOption(seen, option);
            return RefuseOptionAsValue(option, arguments[++i]);
        };
        // With "--until 5 --level 3", the first two words go to `rest` and `level` becomes 3. An
        // option added to this chain needs its line in HelpText as well.
        if (option == "--balance") options.balance = true;
        else if (option == "--balance-json") options.balanceJson = value();
        else if (option == "--balance-chart") options.balanceChart = value();
        else if (option == "--bot") options.bot = value();
        else if (option == "--level") options.level = ParseLevel(value());
        else if (option == "--start-number") options.startNumber = ParseStartNumber(value());
        else if (option == "--kick-power") options.kickPower = ParseKickPower(value());
        else if (option == "--record") options.record = value();
        else if (option == "--verify-trace") options.verifyTrace = value();
        else if (option == "--no-hot-reload") options.noHotReload = true;
        else rest.push_back(option);
    }
    if (!options.bot.empty() && options.Balancing()) throw UsageError("--bot and --balance are separate runs");
    // These two values only feed the sessions of --balance and --bot, so a play run refuses them
    // instead of ignoring them. When both are given, the message names --start-number.
    if ((options.startNumber > 0 || options.kickPower > 0.0f) && options.bot.empty() && !options.Balancing())
        throw UsageError(std::string(options.startNumber > 0 ? "--start-number" : "--kick-power") +
                         " is for --balance and --bot; a play run takes the upgrades from its home");
    // Replaced only after every check has passed, so a UsageError leaves the caller's arguments as
    // they were.
    arguments = std::move(rest);
    return options;
}

// Returns a string literal, which lives as long as the program and is not to be freed.
const char* DesignerOptions::HelpText() {
    return "Level designers' tools (headless; see docs/levels.md):\n"
           "  --balance             best and worst routes of every level, their fights and coins\n"
           "  --balance-json FILE   the same as JSON, with the routes\n"
           "  --balance-chart FILE  an SVG of the number along each track for both routes\n"
           "  --bot best|worst|FILE play a level along the solver's route, or the route in FILE,\n"
           "                        and check the run against the solver\n"
           "  --start-number N      --balance, --bot: the player's start number instead of the home's\n"
           "  --kick-power P        --balance, --bot: the player's kick power instead of the home's\n"
           "  --level N             only the Nth level of the list (--bot: default 1, or the level\n"
           "                        a route file names); a play run, window or headless, starts\n"
           "                        at it and stores it as the home's progress\n"
           "  --record FILE         window only: write the player's input as a runner script\n"
           "  --verify-trace FILE   headless: replay the --script and compare the trace with FILE\n"
           "  --no-hot-reload       window only: do not read data files again when they change\n"
           "                        (hot reload is on in the window unless recording)\n";
}

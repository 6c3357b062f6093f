/*
 * Runs the balance report and the bot on top of the level session, the track survey and the
 * solver. Both commands go through Solve, which starts a session for one level, surveys its track
 * into a model and solves that model. Balance gathers the solved levels, adds notes on shared
 * templates, writes the reports and then judges fairness. Bot solves one level, picks a list of
 * lanes, plays them in a second session and compares the outcome with the solver's prediction.
 * Exceptions thrown while solving or playing end up as one line on standard error and kExitData.
 */
#include "DesignerCommands.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>

#include "RunnerExit.h"
#include "designer/BalanceReport.h"
#include "designer/BalanceSolver.h"
#include "designer/LevelBot.h"
#include "designer/LevelSession.h"
#include "designer/TrackSurvey.h"
#include "engine/DataError.h"

namespace {

// `index` counts from 0, while --level and LevelBalance::index count from 1. The shipped assets go
// in first and the data roots after them in their given order, because the order of the roots is
// the overlay order.
LevelSession::Config SessionConfig(const DesignerOptions& designer, const RunnerOptions& options,
                                   const std::filesystem::path& assets, int index) {
    LevelSession::Config config;
    config.roots.push_back(assets);
    config.roots.insert(config.roots.end(), options.dataRoots.begin(), options.dataRoots.end());
    config.home = options.home;
    config.seed = options.seed;
    config.dt = options.dt;
    config.levelIndex = index;
    config.startNumber = designer.startNumber;
    config.kickPower = designer.kickPower;
    return config;
}

// Takes a place from 0 and stores it from 1, so index 2 is reported as level 3. The steps depend
// on each other: the survey needs the started session, the solver needs the survey's model, and
// the notes need both the model and the result.
LevelBalance Solve(const DesignerOptions& designer, const RunnerOptions& options, const std::filesystem::path& assets,
                   int index) {
    LevelSession session(SessionConfig(designer, options, assets, index));
    session.Start();
    LevelBalance level;
    level.index = index + 1;
    level.model = TrackSurvey::Run(session);
    level.result = BalanceSolver(level.model).Solve();
    level.notes = LevelNotes::Find(level.model, level.result);
    return level;
}

// Binary mode keeps the line ends as they are in `text`. The stream is closed before it is tested,
// so that a failure that shows only when the last buffered bytes are flushed is still reported; a
// file that could not be opened fails the same test.
bool WriteFile(const std::filesystem::path& file, const std::string& text) {
    std::ofstream out(file, std::ios::binary);
    out << text;
    out.close();
    if (out) return true;
    std::fprintf(stderr, "digit-runner: cannot write '%s'\n", file.string().c_str());
    return false;
}

// `lanes` holds one x position for each row, in row order; an empty `level` means the file names
// none.
struct RouteFile {
    std::vector<float> lanes;
    std::string level;  // the level it was solved for ("level" of a --balance-json route), if it says
};

RouteFile RouteFromFile(const std::filesystem::path& file) {
    // A folder opens as a stream that fails at its first read, with the library's words.
    std::error_code ec;
    // The error_code overload does not throw: a path that does not exist gives false here and is
    // reported by the open below.
    if (std::filesystem::is_directory(file, ec))
        throw DesignError("cannot read the route file '" + file.string() + "': it is a directory");
    std::ifstream in(file);
    if (!in) throw DesignError("cannot read the route file '" + file.string() + "'");
    nlohmann::json json;
    try {
        // The parser's exception is turned into a DesignError because its own text does not name
        // the file.
        json = nlohmann::json::parse(in);
    } catch (const nlohmann::json::exception& error) {
        throw DesignError(file.string() + ": not JSON (" + error.what() + ")");
    }
    // The order of the tests matters: operator[] on a JSON value that is neither an object nor
    // null throws, and on a missing key it would insert a null.
    if (!json.is_object() || !json.contains("lanes") || !json["lanes"].is_array())
        throw DesignError(file.string() + ": a route needs \"lanes\", a list of x positions, one a row");
    RouteFile route;
    // Whole numbers and decimals are both accepted, so [0, 1.5] gives the lanes 0.0 and 1.5. One
    // bad element refuses the whole route, since dropping it would shift every later lane to the
    // wrong row.
    for (const auto& x : json["lanes"]) {
        if (!x.is_number()) throw DesignError(file.string() + ": \"lanes\" holds something that is not a number");
        route.lanes.push_back(x.get<float>());
    }
    if (json.contains("level")) {
        if (!json["level"].is_string())
            throw DesignError(file.string() + ": \"level\" is not a level's resource path");
        route.level = json["level"].get<std::string>();
    }
    return route;
}

// The place in the list (from 0) of the level a route file names: the route is played there
// unless --level says otherwise, and a --level that names another level is refused, as its
// lanes would be tried on a track they were not made for.
int RouteLevelIndex(const RouteFile& route, const std::filesystem::path& file, int given,
                    const LevelSession::Config& config) {
    // `given` is the --level value, with 0 for none: 0 and 1 both give index 0, and 3 gives index
    // 2.
    if (route.level.empty()) return given == 0 ? 0 : given - 1;
    const std::vector<std::string> paths = LevelSession::LevelPaths(config);
    const auto found = std::find(paths.begin(), paths.end(), route.level);
    // With no --level the route's own level decides: a route of the second path in the list gives
    // index 1. If the path is listed more than once, the first place is taken.
    if (given == 0) {
        if (found == paths.end())
            throw DesignError(file.string() + ": a route of " + route.level + ", which the level list does not hold");
        return static_cast<int>(found - paths.begin());
    }
    // The size test comes first because it guards the index into `paths`, and the message repeats
    // it for the same reason: past the end of the list there is no path to show in brackets. Paths
    // are compared, not places, so a level listed twice can be played at either place.
    if (given > static_cast<int>(paths.size()) || paths[static_cast<std::size_t>(given - 1)] != route.level)
        throw DesignError(file.string() + ": a route of " + route.level + ", not of level " + std::to_string(given) +
                          (given > static_cast<int>(paths.size()) ? "" : " (" + paths[static_cast<std::size_t>(given - 1)] + ")") +
                          ": leave --level out to play it on its own level");
    return given - 1;
}

// A level description copied to make a new level, and its `prefab` left naming the original's
// template, plays the original's track: the copy's edits to its own template never show.
void NoteSharedTemplates(std::vector<LevelBalance>& levels, const LevelSession::Config& config) {
    // The two lists are read by the same index: templates[i] belongs to the level at paths[i].
    const std::vector<std::string> paths = LevelSession::LevelPaths(config);
    const std::vector<std::string> templates = LevelSession::LevelTemplates(config);
    for (LevelBalance& level : levels) {
        // The place comes from the level itself, not from its position in `levels`: after --level
        // 4 the vector holds a single entry whose place in the list is 3.
        const auto mine = static_cast<std::size_t>(level.index - 1);
        if (mine >= templates.size() || templates[mine].empty()) continue;
        for (std::size_t other = 0; other < templates.size(); ++other) {
            // Two places with the same path are one level listed twice, which shares its template
            // rightly, so they are not noted.
            if (other == mine || templates[other] != templates[mine] || paths[other] == paths[mine]) continue;
            // Put at the front so that it comes before the notes found by the solver's pass. Only
            // the first match is named: if levels 2 and 5 share a template, level 2's note names 5
            // and level 5's names 2.
            level.notes.insert(level.notes.begin(),
                               {0.0f, "builds the same template (" + templates[mine] + ") as level " +
                                          std::to_string(other + 1) + " (" + paths[other] +
                                          "): a copied level description whose prefab still names the original's?"});
            break;
        }
    }
}

}  // namespace

// All the chosen levels are solved before anything is written, so an error in one of them leaves
// no partial table or file.
int DesignerCommands::Balance(const DesignerOptions& designer, const RunnerOptions& options,
                              const std::filesystem::path& assets) {
    std::vector<LevelBalance> levels;
    try {
        const int count = LevelSession::LevelCount(SessionConfig(designer, options, assets, 0));
        // Only the upper end is tested: option parsing refuses numbers below 1, and 0 stands for
        // every level.
        if (designer.level > count) throw DesignError("no level " + std::to_string(designer.level) + " in the level list");
        for (int i = 0; i < count; ++i)
            if (designer.level == 0 || designer.level == i + 1) levels.push_back(Solve(designer, options, assets, i));
        NoteSharedTemplates(levels, SessionConfig(designer, options, assets, 0));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "digit-runner: %s\n", error.what());
        return kExitData;
    }
    // The reports come before the fairness test, so an unfair level can still be studied in them.
    // A file that cannot be written ends the run at once with kExitUsage, which therefore takes
    // precedence over kExitUnfair.
    if (designer.balance) BalanceReport::WriteTable(stdout, levels);
    if (!designer.balanceJson.empty() && !WriteFile(designer.balanceJson, BalanceReport::Json(levels).dump(1) + "\n"))
        return kExitUsage;
    if (!designer.balanceChart.empty() && !WriteFile(designer.balanceChart, BalanceReport::Svg(levels)))
        return kExitUsage;
    for (const LevelBalance& level : levels)
        if (!level.CanBeWon() || !level.CanBeLost()) return kExitUnfair;
    return kExitOk;
}

int DesignerCommands::Bot(const DesignerOptions& designer, const RunnerOptions& options,
                          const std::filesystem::path& assets) {
    try {
        const bool solved = designer.bot == "best" || designer.bot == "worst";
        // Any value other than "best" or "worst" is taken as the name of a route file.
        const RouteFile file = solved ? RouteFile{} : RouteFromFile(designer.bot);
        const int index = solved ? (designer.level == 0 ? 0 : designer.level - 1)
                                 : RouteLevelIndex(file, designer.bot, designer.level, SessionConfig(designer, options, assets, 0));
        LevelBalance level = Solve(designer, options, assets, index);
        std::vector<float> lanes;
        if (designer.bot == "best") lanes = level.result.best.lanes;
        else if (designer.bot == "worst") lanes = level.result.worst.lanes;
        else lanes = file.lanes;
        // The prediction is computed from the lanes for all three kinds of route, so the solver's
        // own routes are checked in the same way as one from a file.
        const RouteOutcome said = BalanceSolver(level.model).Evaluate(lanes);

        // A fresh session with the same settings as the one Solve used, so the bot plays from the
        // same seed and upgrades that the model was made with.
        LevelSession session(SessionConfig(designer, options, assets, index));
        session.Start();
        const BotResult did = LevelBot(session, level.model, lanes).Play();
        std::printf("level %d (%s), %s route: ", level.index, level.model.level.c_str(), designer.bot.c_str());
        if (did.finished) std::printf("finish number %d", did.finishNumber);
        else std::printf("lost on the track at z %.1f", static_cast<double>(did.lostAt));
        if (did.won) std::printf(", won with %d, %d coins", did.kickNumber, did.coins);
        else if (did.finished) std::printf(", lost the fight");
        std::printf(" (%.1f s simulated)\n", did.seconds);
        // The exit status depends on agreement alone: a lost run that the solver also predicted as
        // lost gives kExitOk.
        const auto differences = LevelBot::Compare(said, did);
        for (const std::string& line : differences) std::printf("DISAGREES with the solver: %s\n", line.c_str());
        if (differences.empty()) std::printf("agrees with the solver\n");
        return differences.empty() ? kExitOk : kExitUnfair;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "digit-runner: %s\n", error.what());
        return kExitData;
    }
}

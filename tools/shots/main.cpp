// digit-shots OUT_FOLDER [--size WxH] [--script FILE --at SECONDS,...]: plays every shipped
// level along the balance solver's best route (its win) and its worst route (its loss), as the
// level bot plays them, and a script for the panels no level shows; writes the pictures of
// their key moments with a list of labels (OUT_FOLDER/shots.txt, "file|label" a line) for
// `./dev shots` to lay out as one contact sheet, one row a level. Exits 1 when a level's best
// route does not win.
// --size draws in a window of that size instead of 720x1280 (720x1560 is a 9:19.5 phone).
// --script with --at only plays that runner script from the boot scene and takes a picture at
// each of those times, for a close look at one moment (the reward's flying coins, a blow).
// --data DIR lays a root over the shipped assets, as the runner's does (repeatable), and
// --level N shoots only the Nth level of the list: a designer's look at a level of their own.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "ShotSession.h"
#include "designer/LevelSession.h"
#include "engine/platform/Window.h"

namespace {

namespace fs = std::filesystem;
using Moment = ShotSession::Moment;

std::string LevelName(const std::string& path) { return path.substr(path.find_last_of('/') + 1); }

// The moments of a winning run: the menu, the first gates, the middle, the finish, the fight, the kick,
// the knock-out flight and the success panel. Only the first label names the level: the
// row is the level's.
std::vector<Moment> WinMoments(const std::string& name, const ShotSession::Timeline& run) {
    const double start = LevelSession::kMenuFrames / 30.0;
    std::vector<Moment> moments = {{start - 0.05, name + ": menu"}, {start + 1.7, "first gates"}};
    if (run.finish > 0) {
        moments.push_back({0.5 * (start + 1.7 + run.finish - 1.5), "mid-run"});  // the obstacles of the middle
        moments.push_back({run.finish - 1.5, "at the finish"});
        moments.push_back({run.finish + 2.7, "fight"});
    }
    if (run.kick > 0) {
        // The kick plays in slow motion; the foot meets the boss about a second in.
        moments.push_back({run.kick + 0.3, "kick"});
        moments.push_back({run.kick + 2.5, "knock-out flight"});
    }
    if (run.success > 0) moments.push_back({run.success + 1.5, "success"});
    std::stable_sort(moments.begin(), moments.end(), [](const Moment& a, const Moment& b) { return a.time < b.time; });
    return moments;
}

std::string LossLabel(const RouteOutcome& worst) {
    if (!worst.finished) {
        std::ostringstream out;
        out.precision(1);
        out << std::fixed << "worst: lost at z " << worst.lostAt;
        return out.str();
    }
    return "worst: " + std::to_string(worst.finishNumber) + " loses the fight";
}

constexpr const char* kUsage =
    "usage: digit-shots OUT_FOLDER [--size WxH] [--data DIR]... [--level N] [--script FILE --at SECONDS,...]\n";

// The file a resource path reads: the last root that has it, as the engine finds it.
fs::path InRoots(const std::vector<fs::path>& roots, const std::string& relative) {
    for (auto root = roots.rbegin(); root != roots.rend(); ++root)
        if (fs::is_regular_file(*root / relative)) return *root / relative;
    return roots.front() / relative;
}

int Usage() {
    std::fputs(kUsage, stderr);
    return 2;
}

void WriteList(const fs::path& out, const std::vector<std::string>& lines) {
    std::ofstream list(out / "shots.txt");
    for (const std::string& line : lines) list << line << "\n";
    fs::remove_all(out / "home");
    std::printf("digit-shots: %zu pictures in %s\n", lines.size(), out.string().c_str());
}

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(kUsage, stdout);
            return 0;
        }
    }
    // An option where the folder belongs is a mistake, not a folder named "--size" to fill.
    if (argc < 2 || argv[1][0] == '-') return Usage();
    const fs::path out = argv[1];
    engine::platform::WindowSettings windowSettings;
    std::string scriptFile;
    std::vector<Moment> scriptMoments;
    std::vector<fs::path> roots{DR_ASSETS_DIR};
    int onlyLevel = 0;
    for (int i = 2; i < argc; i += 2) {
        if (i + 1 >= argc) return Usage();
        const std::string option = argv[i];
        const std::string value = argv[i + 1];
        if (option == "--size") {
            if (std::sscanf(value.c_str(), "%dx%d", &windowSettings.width, &windowSettings.height) != 2 ||
                windowSettings.width < 64 || windowSettings.height < 64)
                return Usage();
        } else if (option == "--data") {
            if (!fs::is_directory(value)) {
                std::fprintf(stderr, "digit-shots: --data needs a folder, and '%s' is none\n", value.c_str());
                return 2;
            }
            roots.push_back(value);
        } else if (option == "--level") {
            onlyLevel = std::atoi(value.c_str());
            if (onlyLevel < 1) return Usage();
        } else if (option == "--script") {
            scriptFile = value;
        } else if (option == "--at") {
            std::istringstream times(value);
            for (std::string time; std::getline(times, time, ',');)
                scriptMoments.push_back({std::atof(time.c_str()), "t " + time});
        } else {
            return Usage();
        }
    }
    if (scriptFile.empty() != scriptMoments.empty()) return Usage();
    fs::create_directories(out);
    const nlohmann::json settings = nlohmann::json::parse(std::ifstream(InRoots(roots, "Level Settings.json")));
    const auto& levels = settings["fields"]["Levels"];
    if (onlyLevel > static_cast<int>(levels.size())) {
        std::fprintf(stderr, "digit-shots: --level %d: the level list has %zu levels\n", onlyLevel, levels.size());
        return 2;
    }

    engine::platform::Window window(windowSettings);
    ShotSession session(window, roots, out / "home");
    std::vector<std::string> lines;
    auto add = [&](const std::vector<std::string>& written) { lines.insert(lines.end(), written.begin(), written.end()); };

    if (!scriptFile.empty()) {
        std::ifstream file(scriptFile);
        if (!file) {
            std::fprintf(stderr, "digit-shots: cannot read %s\n", scriptFile.c_str());
            return 1;
        }
        std::stable_sort(scriptMoments.begin(), scriptMoments.end(),
                         [](const Moment& a, const Moment& b) { return a.time < b.time; });
        add(session.Shoot({}, std::string(std::istreambuf_iterator<char>(file), {}), scriptMoments, out, "script"));
        WriteList(out, lines);
        return 0;
    }

    ShotSession::Level level;
    int unwon = 0;
    for (std::size_t index = 0; index < levels.size(); ++index) {
        const std::string path = levels[index].get<std::string>();
        level.index = static_cast<int>(index);
        const nlohmann::json data = nlohmann::json::parse(std::ifstream(InRoots(roots, path + ".json")));
        if (onlyLevel > 0 && onlyLevel != static_cast<int>(index) + 1) {
            if (data["fields"].value("levelNameType", "") == "Id") ++level.number;
            continue;
        }
        const std::string name = LevelName(path);
        const LevelBalance balance = session.Solve(level);
        const RouteOutcome& best = balance.result.best;
        const RouteOutcome& worst = balance.result.worst;
        const std::string prefix = "level" + std::to_string(index);

        const ShotSession::Timeline won = session.Explore(level, balance.model, best.lanes);
        if (won.success < 0) {
            std::fprintf(stderr, "digit-shots: the best route of %s does not win\n", name.c_str());
            ++unwon;
        }
        std::vector<Moment> moments = WinMoments(name, won);
        const ShotSession::Timeline lost = session.Explore(level, balance.model, worst.lanes);
        std::vector<std::string> shots = session.Shoot(level, balance.model, best.lanes, moments, out, prefix);
        if (lost.failed > 0) {
            const std::vector<Moment> loss = {{lost.failed + 1.0, LossLabel(worst)}};
            const auto written = session.Shoot(level, balance.model, worst.lanes, loss, out, prefix + "-worst");
            shots.insert(shots.end(), written.begin(), written.end());
        }
        add(shots);
        // The number shown counts up after each level named by its number.
        if (data["fields"].value("levelNameType", "") == "Id") ++level.number;
    }

    // The panels that no winning route shows (a look at one level leaves them out).
    if (onlyLevel == 0) {
        add(session.Shoot({}, "", {{0.25, "boot"}}, out, "boot"));
        add(session.Shoot({}, "1.5 press StartButton\n4.0 press PauseButton\n", {{4.3, "pause"}}, out, "pause"));
    }

    WriteList(out, lines);
    return unwon == 0 ? 0 : 1;
}

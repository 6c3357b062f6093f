// digit-shots OUT_FOLDER: plays every shipped level's winning route and a few panel routes,
// and writes the pictures of their key moments with a list of labels (OUT_FOLDER/shots.txt,
// "file|label" a line) for `./dev shots` to lay out as one contact sheet.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "ShotSession.h"
#include "engine/platform/Window.h"

namespace {

namespace fs = std::filesystem;
using Moment = ShotSession::Moment;

std::string Fixed(double value) {
    std::ostringstream out;
    out.precision(3);
    out << std::fixed << value;
    return out.str();
}

// The route's script: start, lane changes, then a tap every 0.3 s for the fight.
std::string RouteScript(const nlohmann::json& route) {
    std::string script = "1.5 press StartButton\n";
    if (route.is_null()) return script;
    for (const auto& drag : route["drags"])
        script += Fixed(drag[0].get<double>()) + " drag " + Fixed(drag[1].get<double>()) + " 0.4\n";
    const double from = route["tapsFrom"].get<double>();
    for (int i = 0; i < 40; ++i) script += Fixed(from + 0.3 * i) + " tap 360 900\n";
    return script;
}

std::string LevelName(const std::string& path) { return path.substr(path.find_last_of('/') + 1); }

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: digit-shots OUT_FOLDER\n");
        return 2;
    }
    const fs::path out = argv[1];
    fs::create_directories(out);
    const fs::path assets = DR_ASSETS_DIR;
    const nlohmann::json settings = nlohmann::json::parse(std::ifstream(assets / "Level Settings.json"));
    const nlohmann::json routes = nlohmann::json::parse(std::ifstream(fs::path(DR_SHOTS_DIR) / "routes.json"))["routes"];

    engine::platform::Window window;
    ShotSession session(window, assets, out / "home");
    std::vector<std::string> lines;
    auto add = [&](const std::vector<std::string>& written) { lines.insert(lines.end(), written.begin(), written.end()); };

    const auto& levels = settings["fields"]["Levels"];
    ShotSession::Level level;
    for (std::size_t index = 0; index < levels.size(); ++index) {
        const std::string path = levels[index].get<std::string>();
        level.index = static_cast<int>(index);
        // The number shown counts up after each level named by its number.
        const nlohmann::json data = nlohmann::json::parse(std::ifstream(assets / (path + ".json")));
        const std::string name = LevelName(path);
        const nlohmann::json route = routes.contains(path) ? routes[path] : nlohmann::json();
        const std::string script = RouteScript(route);
        std::vector<Moment> moments = {{1.2, name + ": menu"}, {3.2, name + ": first gates"}, {7.0, name + ": run"}};
        if (route.is_null()) {
            moments.push_back({12.0, name + ": run (no route)"});
        } else {
            const double taps = route["tapsFrom"].get<double>();
            const ShotSession::Timeline timeline = session.Explore(level, script, taps + 30.0);
            moments.push_back({taps - 1.5, name + ": at the finish"});
            moments.push_back({taps + 1.2, name + ": fight"});
            if (timeline.success > 0) {
                moments.push_back({timeline.success - 7.0, name + ": kick"});
                moments.push_back({timeline.success - 4.0, name + ": knock-out flight"});
                moments.push_back({timeline.success + 1.5, name + ": success"});
            } else {
                std::fprintf(stderr, "digit-shots: the route of %s does not win\n", name.c_str());
                if (timeline.failed > 0) moments.push_back({timeline.failed + 1.0, name + ": failed (route lost)"});
            }
        }
        add(session.Shoot(level, script, moments, out, "level" + std::to_string(index)));
        if (data["fields"].value("levelNameType", "") == "Id") ++level.number;
    }

    // The panels that no winning route shows.
    add(session.Shoot({}, "", {{0.25, "boot"}}, out, "boot"));
    add(session.Shoot({}, "1.5 press StartButton\n4.0 press PauseButton\n", {{4.3, "pause"}}, out, "pause"));
    const std::string idle = "1.5 press StartButton\n";
    const ShotSession::Timeline lost = session.Explore({}, idle, 20.0);
    if (lost.failed > 0) add(session.Shoot({}, idle, {{lost.failed + 1.0, "fail"}}, out, "fail"));

    std::ofstream list(out / "shots.txt");
    for (const std::string& line : lines) list << line << "\n";
    fs::remove_all(out / "home");
    std::printf("digit-shots: %zu pictures in %s\n", lines.size(), out.string().c_str());
    return 0;
}

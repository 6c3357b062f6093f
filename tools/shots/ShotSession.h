#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "designer/LevelBalance.h"

namespace engine {
class Engine;
}
namespace engine::platform {
class Renderer;
class Window;
}  // namespace engine::platform

// Plays one run of the shipped game at a fixed frame time and draws it only at the moments
// asked for, so a whole level's key moments cost a few draws, not a real-time run. A run is
// either a timed script (for the panels no level shows by itself) or a route of the balance
// solver played by the level bot, as `digit-runner --bot` plays it. The same run gives the
// same frames every time.
class ShotSession {
public:
    struct Moment {
        double time;        // simulated seconds since start
        std::string label;  // written under the picture on the contact sheet
    };
    // What a first, undrawn run found out about a route; -1 for what never happened.
    struct Timeline {
        double finish = -1.0;   // the player stopped at the finish gate
        double kick = -1.0;     // the last blow, the kick, began
        double success = -1.0;  // the success state was entered
        double failed = -1.0;   // the failed state was entered
    };

    // Where a run starts: the stored level index and the level number it shows.
    struct Level {
        int index = 0;
        int number = 1;
    };

    // `roots`: the shipped assets first, then any roots laid over them (a designer's --data).
    ShotSession(engine::platform::Window& window, std::vector<std::filesystem::path> roots, std::filesystem::path home);

    // The level's track as the survey measures it, and its best and worst routes.
    LevelBalance Solve(const Level& level);

    // Plays `lanes` (one per row of `model`) on `level` to its end without drawing.
    Timeline Explore(const Level& level, const TrackModel& model, const std::vector<float>& lanes);
    // Plays them again and writes `<prefix>-<n>.png` into `folder` at each moment; returns the
    // written files with their labels (one "file|label" line each) in moment order.
    std::vector<std::string> Shoot(const Level& level, const TrackModel& model, const std::vector<float>& lanes,
                                   const std::vector<Moment>& moments, const std::filesystem::path& folder,
                                   const std::string& prefix);
    // The same for a timed runner script, started from the boot scene.
    std::vector<std::string> Shoot(const Level& level, const std::string& script, const std::vector<Moment>& moments,
                                   const std::filesystem::path& folder, const std::string& prefix);

private:
    // After each frame; false ends the run (or, for a route, its drawing). The renderer is
    // null unless the run draws.
    using FrameHook = std::function<bool(double now, engine::platform::Renderer* renderer)>;
    void RunScript(const Level& level, const std::string& script, double until, const FrameHook& afterFrame);
    void RunRoute(const Level& level, const TrackModel& model, const std::vector<float>& lanes, double until,
                  bool draws, const FrameHook& afterFrame);
    void Prepare(engine::Engine& engine, const Level& level) const;
    // A hook that draws each moment once its time has come and writes the files to `written`.
    FrameHook Camera(const std::vector<Moment>& moments, const std::filesystem::path& folder,
                     const std::string& prefix, std::vector<std::string>& written, std::size_t& next) const;

    engine::platform::Window* window_;
    std::vector<std::filesystem::path> roots_;
    std::filesystem::path home_;
};

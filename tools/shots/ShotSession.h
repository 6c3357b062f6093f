#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace engine::platform {
class Renderer;
class Window;
}

// Plays one scripted run of the shipped game at a fixed frame time and draws it only at the
// moments asked for, so a whole level's key moments cost a few draws, not a real-time run.
// The same script and level give the same frames every time.
class ShotSession {
public:
    struct Moment {
        double time;        // simulated seconds since start
        std::string label;  // written under the picture on the contact sheet
    };
    // What a first, undrawn run found out about the script.
    struct Timeline {
        double success = -1.0;  // when the success state was entered, or -1
        double failed = -1.0;   // when the failed state was entered, or -1
    };

    // Where a run starts: the stored level index and the level number it shows.
    struct Level {
        int index = 0;
        int number = 1;
    };

    ShotSession(engine::platform::Window& window, std::filesystem::path assets, std::filesystem::path home);

    // Runs `script` from a fresh home on `level` to `until` without drawing.
    Timeline Explore(const Level& level, const std::string& script, double until);
    // Runs it again and writes `<prefix>-<n>.png` into `folder` at each moment; returns the
    // written files with their labels (one "file|label" line each) in moment order.
    std::vector<std::string> Shoot(const Level& level, const std::string& script, const std::vector<Moment>& moments,
                                   const std::filesystem::path& folder, const std::string& prefix);

private:
    // After each frame; false ends the run. The renderer is null unless the run draws.
    using FrameHook = std::function<bool(double now, engine::platform::Renderer* renderer)>;
    void Run(const Level& level, const std::string& script, double until, bool draws, const FrameHook& afterFrame);

    engine::platform::Window* window_;
    std::filesystem::path assets_;
    std::filesystem::path home_;
};

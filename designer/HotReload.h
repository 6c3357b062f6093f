#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "designer/FileWatcher.h"
#include "designer/ReloadMessage.h"

namespace engine {
class Engine;
}  // namespace engine

// Hot reload for the window: a data file under a resource root that changes while the game runs
// (a level, a template, a material, a data asset, the level list, a sound description) is read
// again, and the current level is rebuilt from the new data at the next safe moment.
//
// - Cheap while nothing changes: the driver calls Update between frames; only twice a second
//   does it stat the data files (one call each) and nothing else runs, allocates or searches
//   the scene.
// - A changed file goes through ResourceStore::Reload, which keeps the last good version of a
//   broken one. Data assets that name a changed asset are read again after it (the level list
//   holds the level descriptions), and the settings the game keeps are dropped, so the next
//   use reads the new ones. A changed file that was never loaded is loaded now, to check it.
// - Broken: its one-line error (file, object, field) goes to the log and onto a panel across the
//   top of the screen, and the game goes on with the last good data. Saving the file again
//   fixed clears the message and reloads it.
// - Safe moment: between frames, when the game stands where its own Restart rebuilds the level:
//   in the main menu with the level not started, on the pause panel or on the fail panel, the
//   state entered (not half-way through a change). The rebuild then does what the game does to
//   build the stored level, and shows the main menu. During a run, the boss fight, the cut scene
//   or the win panel it waits; its check comes again with every timer tick.
// - A scene file's change is read at the scene's next load.
class HotReload {
public:
    static constexpr double kCheckSeconds = 0.5;

    // Watches every data file of the engine's resource roots, as they stand now.
    explicit HotReload(engine::Engine& engine);
    HotReload(const HotReload&) = delete;
    HotReload& operator=(const HotReload&) = delete;

    // Between frames, every iteration of the loop, with a steady clock in seconds: checks the
    // files when the timer is due, then rebuilds if a rebuild waits and the moment is safe.
    void Update(double seconds);

    // What a timer tick does, at once: the changed files read again, then the rebuild if safe.
    // Tests drive hot reload headless through this.
    void CheckNow();
    // Reads these resource paths again as if they had changed on disk.
    void ReloadPaths(const std::vector<std::string>& paths);
    // Rebuilds the level when a rebuild waits and the moment is safe; true when it did.
    bool RebuildIfSafe();

    bool rebuildPending() const { return rebuildPending_; }
    // The errors standing now, one a line, in resource path order; empty when none.
    std::string errors() const;
    const ReloadMessage& message() const { return message_; }

private:
    void WatchRoots();
    // Reads one changed file; true when the new version was taken.
    bool ReloadOne(const std::string& path);
    void ReloadDependents(std::vector<std::string> changedAssets);
    bool SafeMoment() const;
    void Rebuild();
    void ShowErrors();

    engine::Engine& engine_;
    FileWatcher watcher_;
    std::vector<std::string> resourcePaths_;  // the watcher's files, by index
    std::vector<std::size_t> changed_;
    std::map<std::string, std::string> errors_;  // resource path -> its standing error
    ReloadMessage message_;
    double nextCheck_ = 0.0;
    bool rebuildPending_ = false;
};

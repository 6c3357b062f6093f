/*
 * Turns changed data files into fresh objects in the resource store, and those into a rebuilt
 * level. A timer tick compares the files, reads the changed ones again, follows the assets that
 * name them, and leaves a pending flag that this tick or a later one acts on when the game state
 * allows. Standing errors are kept by path in one map, which feeds the panel. The path list and
 * the watcher's list are built together, so one index means the same file in both.
 */
#include "designer/HotReload.h"

#include <fstream>
#include <set>
#include <sstream>

#include "core/GameBrain.h"
#include "core/GlobalSettingsHolder.h"
#include "core/level/LevelBrain.h"
#include "core/states/LevelFailedState.h"
#include "core/states/MainMenuState.h"
#include "core/states/PauseState.h"
#include "engine/DataError.h"
#include "engine/Engine.h"
#include "engine/ResourceStore.h"

namespace {

using Ostrale::Core::GameBrain;
using Ostrale::Core::Level::LevelBrain;
namespace States = Ostrale::Core::States;

std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

HotReload::HotReload(engine::Engine& engine) : engine_(engine) { WatchRoots(); }

void HotReload::WatchRoots() {
    const engine::ResourceRoots& roots = engine_.resources().roots();
    resourcePaths_ = roots.List("");
    std::vector<std::filesystem::path> files;
    files.reserve(resourcePaths_.size());
    // A path that no root resolves still takes a slot, with an empty file name; skipping it would
    // shift the indices after it away from resourcePaths_.
    for (const std::string& path : resourcePaths_) files.push_back(roots.Find(path).value_or(std::filesystem::path()));
    watcher_.Watch(std::move(files));
}

void HotReload::Update(double seconds) {
    if (seconds < nextCheck_) return;
    // Counted from this call and not from the time that was due, so a long frame leads to one
    // check, not a burst: due at 10.0 but called at 10.3, the next is at 10.8.
    nextCheck_ = seconds + kCheckSeconds;
    CheckNow();
}

void HotReload::CheckNow() {
    // ReloadPaths and RebuildIfSafe open a scope again, since both can also be called on their
    // own.
    engine::Engine::Scope scope(engine_);
    if (watcher_.Check(changed_)) {
        std::vector<std::string> paths;
        // Copied out by name, because ReloadPaths replaces resourcePaths_ before it ends.
        for (std::size_t index : changed_) paths.push_back(resourcePaths_[index]);
        ReloadPaths(paths);
    } else if (!errors_.empty() && !message_.shown()) {
        ShowErrors();  // a scene change took the panel away
    }
    // Runs on every tick, changed files or not, so a rebuild held back during a run is taken up
    // once the state allows it.
    RebuildIfSafe();
}

void HotReload::ReloadPaths(const std::vector<std::string>& paths) {
    engine::Engine::Scope scope(engine_);
    std::vector<std::string> changedAssets;
    for (const std::string& path : paths) {
        if (!ReloadOne(path)) continue;
        // One accepted file is enough: the flag stays set even if the other paths of the batch
        // fail.
        rebuildPending_ = true;
        try {
            if (engine_.resources().KindOf(path) == engine::ResourceStore::FileKind::Asset) changedAssets.push_back(path);
        } catch (const engine::DataError&) {
        }
    }
    ReloadDependents(std::move(changedAssets));
    // Kept settings would hand out the old versions.
    if (rebuildPending_) GlobalSettingsHolder::Forget();
    // A file added, removed or moved between roots changes which file a path reads.
    WatchRoots();
    ShowErrors();
}

bool HotReload::ReloadOne(const std::string& path) {
    engine::ResourceStore& store = engine_.resources();
    std::string error = store.Reload(path);
    if (error.empty()) {
        // Gone and never loaded: nothing was using it.
        if (!store.roots().Find(path)) return false;
        try {
            // A loaded file is served from the store at once; one that was never loaded is
            // read now, so that its mistakes show before the game needs it.
            switch (store.KindOf(path)) {
                case engine::ResourceStore::FileKind::Scene: store.LoadSceneAt(path); break;
                case engine::ResourceStore::FileKind::Template: store.LoadTemplate(path); break;
                case engine::ResourceStore::FileKind::Asset: store.LoadAsset(path, nullptr); break;
            }
        } catch (const engine::DataError& thrown) {
            error = thrown.what();
        }
    }
    if (!error.empty()) {
        std::string& standing = errors_[path];
        // The entry starts empty, so a first error is logged; saving the file again with the same
        // mistake gives the same text and adds no log line.
        if (standing != error) engine_.log().Error("[HotReload] " + error + " (the last good version stays)");
        standing = std::move(error);
        // False keeps the path away from the rebuild flag and from the search for dependents, as
        // the object in use is still the old one.
        return false;
    }
    // erase returns how many entries it removed, so this line is logged only for a path that had a
    // standing error.
    if (errors_.erase(path)) engine_.log().Info("[HotReload] " + store.DisplayName(path) + " is good again");
    engine_.log().Info("[HotReload] read again: " + store.DisplayName(path));
    return true;
}

// An asset that holds another holds the object it read then: read it again too, and whatever
// holds it in turn. Files name what they hold by resource path in quotes.
void HotReload::ReloadDependents(std::vector<std::string> changedAssets) {
    engine::ResourceStore& store = engine_.resources();
    // Starts with the changed assets themselves, so two assets that name each other are read once
    // each and the loop ends.
    std::set<std::string> done(changedAssets.begin(), changedAssets.end());
    while (!changedAssets.empty()) {
        // The quotes make the match cover a whole path: "data/a" in quotes is not found in a file
        // that names "data/ab".
        const std::string named = "\"" + changedAssets.back() + "\"";
        changedAssets.pop_back();
        for (std::size_t i = 0; i < resourcePaths_.size(); ++i) {
            const std::string& holder = resourcePaths_[i];
            if (done.contains(holder) || ReadText(watcher_.file(i)).find(named) == std::string::npos) continue;
            try {
                if (store.KindOf(holder) != engine::ResourceStore::FileKind::Asset) continue;
            } catch (const engine::DataError&) {
                continue;
            }
            // Marked before the read, so a holder that fails is not tried again through another
            // asset it names.
            done.insert(holder);
            const std::string error = store.Reload(holder);
            if (!error.empty()) {
                errors_[holder] = error;
                engine_.log().Error("[HotReload] " + error + " (the last good version stays)");
                continue;
            }
            // Queued in its turn: if A names B and B names C, a change of C reads B again, then A.
            changedAssets.push_back(holder);
        }
    }
}

bool HotReload::RebuildIfSafe() {
    if (!rebuildPending_) return false;
    engine::Engine::Scope scope(engine_);
    if (!SafeMoment()) return false;
    // Cleared before the attempt, so a rebuild that throws is not repeated on every tick; the next
    // accepted file sets it again.
    rebuildPending_ = false;
    Rebuild();
    return true;
}

bool HotReload::SafeMoment() const {
    GameBrain* brain = GameBrain::Instance();
    LevelBrain* level = LevelBrain::Instance();
    // The pending flag survives a false answer, so the question is simply asked again at the next
    // tick.
    if (!brain || !level) return false;
    const States::State* state = brain->stateBrain().currentState();
    if (!state || !state->entered()) return false;
    if (state == States::MainMenuState::Instance()) return !level->isLevelStarted;
    return state == States::PauseState::Instance() || state == States::LevelFailedState::Instance();
}

// The stored level built from the level list as the game builds it at start, after the main
// menu was set, as the Restart button does.
void HotReload::Rebuild() {
    try {
        GameBrain::Require().SetState(States::MainMenuState::Instance());
        LevelBrain::Require().InitializeBrain();
        engine_.log().Info("[HotReload] level rebuilt");
    } catch (const std::exception& error) {
        // This key stands for no resource path, so reading files leaves it alone, and only a
        // rebuild that succeeds removes it.
        errors_["(rebuild)"] = error.what();
        engine_.log().Error(std::string("[HotReload] the level could not be rebuilt: ") + error.what());
        ShowErrors();
        return;
    }
    if (errors_.erase("(rebuild)")) ShowErrors();
}

std::string HotReload::errors() const {
    std::string all;
    for (const auto& [path, error] : errors_) {
        if (!all.empty()) all += '\n';
        all += error;
    }
    return all;
}

void HotReload::ShowErrors() {
    if (errors_.empty()) {
        message_.Hide();
        return;
    }
    std::string text = "HOT RELOAD: the game goes on with the last good version of";
    text += errors_.size() == 1 ? " this file\n" : " these files\n";
    for (const auto& [path, error] : errors_) text += "\n" + error + "\n";
    message_.Show(engine_, text);
}

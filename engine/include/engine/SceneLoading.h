#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/EngineSystem.h"
#include "engine/SceneLoadOperation.h"

namespace engine {

struct FileDescription;

// Loads a scene by name over several frames while the current one keeps running, so that a
// boot screen can show real progress. Each frame, before anything ticks, it does one piece of
// work: read the scene file, then load one object template it uses (templates bring their
// data assets with them). Once all that is in, the load waits at 0.9 for activation; in the
// first frame that allows it, the scene's objects are built and replace the loaded scene.
//
// The objects are built only at activation, in one go, because a built scene's engine
// components join their systems at once: a scene left built but inactive for frames would
// have its colliders and sources running beside the old scene.
//
// Everything happens on the main thread. A bad or missing scene file is reported at the error
// boundary (where: "scene loading"), the operation ends with its error and the loaded scene
// stays.
class SceneLoading : public EngineSystem {
public:
    using EngineSystem::EngineSystem;
    ~SceneLoading() override;

    // Before every other system, so a scene that arrives at the start of a frame gets all of it.

    // Starts loading "Scenes/<sceneName>". A load still under way is abandoned: it ends
    // without activating, with an error saying so.
    std::shared_ptr<SceneLoadOperation> LoadAsync(const std::string& sceneName);
    bool loading() const { return pending_ != nullptr; }

    void BeginFrame() override;

private:
    void Advance();
    void ReadFile();
    void Activate();
    void Finish(const std::string& error);
    void UpdateProgress();

    std::shared_ptr<SceneLoadOperation> pending_;
    std::shared_ptr<const FileDescription> file_;
    std::vector<std::string> templates_;
    std::size_t templatesLoaded_ = 0;
};

}  // namespace engine

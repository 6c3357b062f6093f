#include "engine/SceneLoading.h"

#include <exception>

#include "engine/DataError.h"
#include "engine/Engine.h"
#include "engine/Scene.h"

namespace engine {

SceneLoading::~SceneLoading() = default;

std::shared_ptr<SceneLoadOperation> SceneLoading::LoadAsync(const std::string& sceneName) {
    if (pending_) Finish("abandoned for the load of '" + sceneName + "'");
    pending_ = std::make_shared<SceneLoadOperation>(sceneName);
    return pending_;
}

void SceneLoading::BeginFrame() {
    if (!pending_) return;
    try {
        Advance();
    } catch (const std::exception& error) {
        Finish(error.what());
    }
}

void SceneLoading::Advance() {
    if (!file_) {
        ReadFile();
    } else if (templatesLoaded_ < templates_.size()) {
        engine().resources().LoadTemplate(templates_[templatesLoaded_]);
        ++templatesLoaded_;
    } else if (pending_->allowSceneActivation) {
        Activate();
        return;
    }
    UpdateProgress();
}

void SceneLoading::ReadFile() {
    const std::string& name = pending_->sceneName();
    file_ = engine().resources().LoadSceneFile(name);
    if (!file_)
        throw DataError("Scenes/" + name, "", "", "no scene of that name in any resource root" +
                                                      engine().resources().roots().NearMiss("Scenes/" + name));
    // Every template the scene's objects nest, in file order; each is one frame's work.
    templates_ = ResourceStore::NestedTemplates(*file_);
    templatesLoaded_ = 0;
}

// The file counts as one piece of work and each template as another; building and
// activating is the last tenth. A load that waits reports exactly 0.9, which callers compare
// against, so the last step is not left to rounding.
void SceneLoading::UpdateProgress() {
    const std::size_t total = 1 + templates_.size();
    const std::size_t done = (file_ ? 1 : 0) + templatesLoaded_;
    pending_->progress_ =
        done >= total ? 0.9f : 0.9f * static_cast<float>(done) / static_cast<float>(total);
}

void SceneLoading::Activate() {
    const std::string& name = pending_->sceneName();
    auto next = std::make_unique<Scene>(engine(), name);
    next->BeginBatch();
    engine().BuildSceneContent(*next, *file_);
    // Done before the hand-over: the new scene's creation callbacks may already ask.
    std::shared_ptr<SceneLoadOperation> operation = std::move(pending_);
    file_.reset();
    operation->progress_ = 1.0f;
    operation->done_ = true;
    engine().ReplaceScene(std::move(next));
}

void SceneLoading::Finish(const std::string& error) {
    std::shared_ptr<SceneLoadOperation> operation = std::move(pending_);
    file_.reset();
    templates_.clear();
    templatesLoaded_ = 0;
    operation->error_ = error;
    operation->done_ = true;
    engine().ReportError("scene loading", error);
}

}  // namespace engine

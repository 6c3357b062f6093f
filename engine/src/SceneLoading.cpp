#include "engine/SceneLoading.h"

#include <algorithm>
#include <exception>
#include <nlohmann/json.hpp>

#include "engine/DataError.h"
#include "engine/Engine.h"
#include "engine/Scene.h"

namespace engine {

namespace {
// Every template path the objects of a scene name, nested children included, in file order.
void CollectTemplates(const nlohmann::json& description, std::vector<std::string>& out) {
    if (!description.is_object()) return;
    if (auto it = description.find("template"); it != description.end() && it->is_string()) {
        const std::string path = it->get<std::string>();
        if (std::find(out.begin(), out.end(), path) == out.end()) out.push_back(path);
    }
    if (auto children = description.find("children"); children != description.end() && children->is_array())
        for (const auto& child : *children) CollectTemplates(child, out);
}
}  // namespace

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
    if (!file_) throw DataError("Scenes/" + name, "", "", "no scene of that name in any resource root");
    templates_.clear();
    templatesLoaded_ = 0;
    if (auto objects = file_->find("objects"); objects != file_->end() && objects->is_array())
        for (const auto& description : *objects) CollectTemplates(description, templates_);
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
    engine().BuildSceneContent(*next, *file_, engine().resources().DisplayName("Scenes/" + name));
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

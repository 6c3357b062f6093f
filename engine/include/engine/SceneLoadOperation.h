#pragma once

#include <string>

namespace engine {

// One asynchronous scene load, as its caller sees it. The scene replaces the loaded one only
// while `allowSceneActivation` is set; until then the load stops short at progress 0.9.
class SceneLoadOperation {
public:
    explicit SceneLoadOperation(std::string sceneName) : sceneName_(std::move(sceneName)) {}

    bool allowSceneActivation = true;

    // Done once the scene replaced the loaded one, or the load failed (see error()).
    bool isDone() const { return done_; }
    // 0 to 1; at most 0.9 until the scene is activated.
    float progress() const { return progress_; }
    const std::string& sceneName() const { return sceneName_; }
    // Why the load failed; empty while it goes well.
    const std::string& error() const { return error_; }

private:
    friend class SceneLoading;
    std::string sceneName_;
    std::string error_;
    float progress_ = 0.0f;
    bool done_ = false;
};

}  // namespace engine

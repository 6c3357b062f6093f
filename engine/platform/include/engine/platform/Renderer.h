#pragma once

#include <filesystem>
#include <glm/glm.hpp>
#include <memory>
#include <vector>

struct __GLsync;  // GL's fence type, named as GL names it

namespace engine {
class Engine;
class Input;
class SceneLook;
class SceneObject;
}  // namespace engine

namespace engine::platform {

class SceneDrawer;
class UiDrawer;

// Draws the loaded scene of an engine into the current GL context: the sky and the mesh
// drawers as the main camera sees them, then the UI. Made once a context is current; raises
// std::runtime_error when a shader or a built-in mesh or font cannot be made.
class Renderer {
public:
    explicit Renderer(Engine& engine);
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;
    ~Renderer();

    // `drawableSize` is the back buffer in pixels.
    void Draw(glm::ivec2 drawableSize);
    // The back buffer as a PNG, top row first; false (and a log warning) when it cannot be
    // written. Call before the buffers are swapped.
    bool SaveScreenshot(const std::filesystem::path& file, glm::ivec2 drawableSize);

private:
    void Collect();
    void Visit(const SceneObject& object, int canvasOrder, bool inCanvas);

    Engine* engine_;
    SceneLook* look_;
    Input* input_;
    std::unique_ptr<SceneDrawer> scene_;
    std::unique_ptr<UiDrawer> ui_;
    std::vector<unsigned char> pixels_;
    // The previous frame's end. A software driver whose swap does not wait would otherwise
    // queue frames without bound.
    ::__GLsync* lastFrame_ = nullptr;
};

}  // namespace engine::platform

#pragma once

#include <filesystem>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/GlslDialect.h"

namespace engine {
class Engine;
class SceneRenderer;
}  // namespace engine

namespace engine::platform {

class GlBackend;

// Draws the loaded scene of an engine into the current GL context through the GL back end,
// and reads frames back as screenshots. Made once a context is current; raises
// std::runtime_error when a shader or a built-in mesh or font cannot be made.
class Renderer {
public:
    explicit Renderer(Engine& engine, GlslDialect dialect = GlslDialect::Desktop330);
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;
    ~Renderer();

    // `drawableSize` is the back buffer in pixels.
    void Draw(glm::ivec2 drawableSize);
    // Draws only a frame that differs from the last one drawn this way; returns whether it did
    // (SceneRenderer::DrawIfChanged).
    bool DrawIfChanged(glm::ivec2 drawableSize);
    // Makes the GL programs of the world that no frame has drawn with yet. A renderer makes a
    // program when a frame first needs it, so the boot screen's first frame waits only for the
    // UI's; the window calls this once that frame is on screen, so that the first frame of the
    // world, and play, never wait for the driver's compiler. Programs kept by KeepPrograms are
    // left to their first use: linked from a binary, they take well under a millisecond, and
    // the process pays no memory for those it never draws with.
    void MakePrograms();
    // Keeps the GL programs it links in `directory`, and links those kept there from the
    // driver's binaries rather than their sources, which spares the process the GLSL
    // compiler's memory (GlBackend::KeepPrograms); call before the first frame.
    void KeepPrograms(const std::filesystem::path& directory);
    // The user's cache directory for them (ProgramCache::DefaultDirectory).
    static std::filesystem::path DefaultProgramDirectory();
    // Before each frame: what the back buffer holds (GlBackend::SetBackBufferAge,
    // Window::BackBufferAge).
    void SetBackBufferAge(int age);
    // The back buffer as a PNG, top row first; false (a log warning, and why in `failure` if
    // given) when it cannot be written whole, and then no file is left. Call before the buffers
    // are swapped.
    bool SaveScreenshot(const std::filesystem::path& file, glm::ivec2 drawableSize, std::string* failure = nullptr);

    SceneRenderer& scene() { return *scene_; }

private:
    Engine* engine_;
    std::unique_ptr<GlBackend> backend_;
    std::unique_ptr<SceneRenderer> scene_;
    std::vector<unsigned char> pixels_;
};

}  // namespace engine::platform

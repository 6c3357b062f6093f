#pragma once

#include <filesystem>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/GlslDialect.h"
#include "engine/render/PresentedParts.h"
#include "engine/render/RenderBackend.h"

struct __GLsync;  // GL's fence type, named as GL names it

namespace engine {
class Log;
}

namespace engine::platform {

class ProgramCache;
class SceneDrawer;
enum class DepthStart : int;
class ShaderProgram;
class TextureLibrary;
class UiDrawer;

// Draws draw lists into the current GL context, GL 3.3 core or GLES 3.0 (WebGL 2) alike, from
// one set of shader sources. Whoever made the context (an SDL window, a browser canvas)
// keeps it current; the back end calls nothing but GL. Made once the context is current;
// raises std::runtime_error when a shader cannot be made: when a frame first draws with it
// or MakePrograms makes it.
class GlBackend : public RenderBackend {
public:
    explicit GlBackend(GlslDialect dialect);
    ~GlBackend() override;

    void AddMesh(int id, const MeshData& mesh) override;
    void AddTexture(int id, const TextureData& texture) override;
    // Compiles the program with the dialect's prelude; a shader that does not compile or link
    // gives the driver's message.
    std::string AddProgram(int id, const ProgramSource& program) override;
    void Draw(const DrawList& list) override;
    // Keeps the programs it links in `directory` and links those kept there from their binaries
    // (ProgramCache); an empty path stops that. Call before the first frame; `log` hears of a
    // directory that cannot be written.
    void KeepPrograms(const std::filesystem::path& directory, Log* log = nullptr);
    // Makes the world's programs and the UI's variants that no frame has drawn with yet, but
    // for those the program cache holds, which link from their binaries when first drawn.
    void MakePrograms();
    // Where the platform promises what the back buffer holds after a swap (SetBackBufferAge),
    // the picture kept is the back buffer itself: a part is drawn straight over it, grown by
    // what the frames since the one it shows drew. Elsewhere the picture is a colour buffer the
    // size of the frame, copied from the back buffer after each frame drawn whole, and a part
    // is drawn over that picture drawn back first.
    void KeepFrames(bool keep) override;
    bool DrawPart(const DrawList& list, const ScreenBox& part) override;
    // Before each frame: how many swaps ago the back buffer's pixels were presented (1: the
    // last frame), or 0 when the platform promises nothing. Every frame drawn is presented.
    void SetBackBufferAge(int age);

private:
    void BeginFrame();
    void DrawLayers(const DrawList& list, DepthStart depth);
    void EndFrame();
    // Copies `rect` of the back buffer into the kept picture.
    void CopyKept(const ScreenBox& rect);
    // Draws the kept picture over the whole back buffer.
    void RestoreKept();
    void MakeKept();
    void ReleaseCopy();
    void ReleaseKept();

    GlslDialect dialect_;
    std::unique_ptr<ProgramCache> programs_;  // before the drawers, which make programs with it
    std::unique_ptr<TextureLibrary> textures_;
    std::unique_ptr<UiDrawer> ui_;  // before the scene's drawer, which draws world texts with its program
    std::unique_ptr<SceneDrawer> scene_;
    // The previous frame's end. A software driver whose swap does not wait would otherwise
    // queue frames without bound.
    ::__GLsync* lastFrame_ = nullptr;
    bool keep_ = false;
    bool kept_ = false;  // the copy holds the last frame drawn
    int backBufferAge_ = 0;
    PresentedParts presented_;
    unsigned keptFramebuffer_ = 0;
    unsigned keptColor_ = 0;  // a texture
    std::unique_ptr<ShaderProgram> restoreProgram_;
    unsigned restoreVertexArray_ = 0;
    glm::ivec2 keptSize_{0};
};

}  // namespace engine::platform

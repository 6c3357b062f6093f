#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/platform/GlslDialect.h"
#include "engine/render/RenderBackend.h"

struct __GLsync;  // GL's fence type, named as GL names it

namespace engine::platform {

class SceneDrawer;
class TextureLibrary;
class UiDrawer;

// Draws draw lists into the current GL context, GL 3.3 core or GLES 3.0 (WebGL 2) alike, from
// one set of shader sources. Whoever made the context (an SDL window, a browser canvas)
// keeps it current; the back end calls nothing but GL. Made once the context is current;
// raises std::runtime_error when a shader cannot be made: the UI's when it is made, the
// world's when a frame first draws with them or MakePrograms makes them.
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
    // Makes the world's programs that no frame has drawn with yet.
    void MakePrograms();

private:
    std::unique_ptr<TextureLibrary> textures_;
    std::unique_ptr<SceneDrawer> scene_;
    std::unique_ptr<UiDrawer> ui_;
    // The previous frame's end. A software driver whose swap does not wait would otherwise
    // queue frames without bound.
    ::__GLsync* lastFrame_ = nullptr;
};

}  // namespace engine::platform

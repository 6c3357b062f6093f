#pragma once

#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "GlApi.h"
#include "ShaderProgram.h"
#include "TextureLibrary.h"
#include "engine/render/DrawList.h"

namespace engine::platform {

// The UI part of a frame: the draw list's UI quads in their paint order, one draw per run of
// quads over the same picture (glyphs and plain rectangles share the glyph atlas's run).
class UiDrawer {
public:
    // `effects` are the sources of the game's UI effects, by number (RenderContent).
    UiDrawer(GlslDialect dialect, const TextureLibrary& textures, const std::vector<std::string>& effects);
    UiDrawer(const UiDrawer&) = delete;
    UiDrawer& operator=(const UiDrawer&) = delete;
    ~UiDrawer();

    // In canvas pixels; the list's time goes to the effects.
    void Draw(const DrawList& list);

private:
    struct Vertex {
        glm::vec2 position;
        glm::vec2 uv;
        glm::vec4 color;
        glm::vec4 background;
        glm::vec4 params;  // fill, amount, local x, local y
        glm::vec4 extra;   // an effect's own inputs
    };

    const TextureLibrary* textures_;
    ShaderProgram program_;
    GLint projectionUniform_, timeUniform_, atlasUniform_, pictureUniform_, picturedUniform_, noAtlasUniform_;
    GLuint vertexArray_ = 0;
    GLuint vertexBuffer_ = 0;
    std::size_t capacity_ = 0;
    std::vector<Vertex> vertices_;
};

}  // namespace engine::platform

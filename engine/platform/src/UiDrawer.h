#pragma once

#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "FontAtlas.h"
#include "GlApi.h"
#include "ShaderProgram.h"
#include "engine/render/DrawList.h"

namespace engine {
class Component;
class Image;
class Text;
}  // namespace engine

namespace engine::platform {

// The UI part of a frame: the draw list's images and texts in their paint order, all in one
// batched draw over the font atlas.
class UiDrawer {
public:
    UiDrawer(GlslDialect dialect, const std::string& fontFile);
    UiDrawer(const UiDrawer&) = delete;
    UiDrawer& operator=(const UiDrawer&) = delete;
    ~UiDrawer();

    // In canvas pixels; the list's time moves the liquid of bar fills.
    void Draw(const DrawList& list);

private:
    struct Vertex {
        glm::vec2 position;
        glm::vec2 uv;
        glm::vec4 color;
        glm::vec4 background;
        glm::vec4 params;  // mode, amount, local x, local y
        glm::vec4 extra;   // bar: rotation (degrees), moving amount, inside noise intensity
    };
    struct Quad {
        glm::vec2 min, max;
        glm::vec2 uvMin, uvMax;
        glm::vec4 color;
        glm::vec4 background{0.0f};
        float mode = 0.0f;
        float amount = 1.0f;
        glm::vec4 extra{0.0f};
    };

    void Build(const Image& image);
    void Build(const Text& text);
    void Push(const Quad& quad);

    FontAtlas atlas_;
    ShaderProgram program_;
    GLint projectionUniform_, timeUniform_, atlasUniform_;
    GLuint vertexArray_ = 0;
    GLuint vertexBuffer_ = 0;
    std::size_t capacity_ = 0;
    std::vector<Vertex> vertices_;
};

}  // namespace engine::platform

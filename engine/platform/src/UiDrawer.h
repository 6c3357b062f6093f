#pragma once

#include <epoxy/gl.h>

#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "FontAtlas.h"
#include "ShaderProgram.h"

namespace engine {
class Component;
class Image;
class Text;
}  // namespace engine

namespace engine::platform {

// The UI part of a frame: images and texts of every active canvas, canvases by draw order and
// elements in hierarchy order inside each, all in one batched draw over the font atlas.
class UiDrawer {
public:
    explicit UiDrawer(const std::string& fontFile);
    UiDrawer(const UiDrawer&) = delete;
    UiDrawer& operator=(const UiDrawer&) = delete;
    ~UiDrawer();

    void Clear();
    void Add(int canvasOrder, const Image& image);
    void Add(int canvasOrder, const Text& text);
    // `screenSize` is in canvas pixels; `time` moves the liquid of bar fills.
    void Draw(glm::vec2 screenSize, float time);

private:
    struct Item {
        int canvasOrder;
        int sequence;
        const Component* component;
        bool text;
    };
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
    std::vector<Item> items_;
    std::vector<Vertex> vertices_;
};

}  // namespace engine::platform

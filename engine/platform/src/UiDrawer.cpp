#include "UiDrawer.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

namespace engine::platform {

namespace {

const char* kUiVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aBackground;
layout(location = 4) in vec4 aParams;
layout(location = 5) in vec4 aExtra;
uniform mat4 uProjection;
out vec2 vUv;
out vec4 vColor;
out vec4 vBackground;
out vec4 vParams;
out vec4 vExtra;
void main() {
    gl_Position = uProjection * vec4(aPosition, 0.0, 1.0);
    vUv = aUv;
    vColor = aColor;
    vBackground = aBackground;
    vParams = aParams;
    vExtra = aExtra;
}
)";

// Fills: 0 plain, 2 radial, 3 round (a dot: canvas particles), 4 and up the game's effects
// (uiEffect, put together from their sources before this). Without a picture the glyph
// atlas's distance field gives coverage (its solid block covers plain rectangles); with one,
// the picture is tinted.
const char* kUiFragment = R"(
in vec2 vUv;
in vec4 vColor;
in vec4 vBackground;
in vec4 vParams;
in vec4 vExtra;
uniform sampler2D uAtlas;
uniform sampler2D uPicture;
uniform int uPictured;
uniform int uNoAtlas;
uniform float uTime;
out vec4 fragColor;
void main() {
    int fill = int(vParams.x + 0.5);
    vec2 local = vParams.zw - 0.5;
    if (fill >= 4) {
        fragColor = uiEffect(fill - 4, local, vColor, vBackground, vParams.y, vExtra.xyz, uTime);
        return;
    }
    if (fill == 3 && dot(local, local) > 0.25) discard;
    if (fill == 2) {
        float around = atan(local.x, local.y) / 6.2831853;
        if (around < 0.0) around += 1.0;
        if (around > vParams.y) discard;
    }
    if (uPictured != 0) {
        fragColor = vColor * texture(uPicture, vUv);
        return;
    }
    float d = uNoAtlas != 0 ? 1.0 : texture(uAtlas, vUv).r;
    float soft = max(fwidth(d), 0.001);
    fragColor = vec4(vColor.rgb, vColor.a * smoothstep(0.5 - soft, 0.5 + soft, d));
}
)";

// Each effect becomes a function of its own, and uiEffect picks one by number; without
// effects it gives the quad's colour.
std::string FragmentSource(const std::vector<std::string>& effects) {
    std::string source;
    const std::string signature = "(vec2 p, vec4 color, vec4 background, float amount, vec3 inputs, float time)";
    for (std::size_t i = 0; i < effects.size(); ++i)
        source += "vec4 uiEffect" + std::to_string(i) + signature + " {\n" + effects[i] + "\n}\n";
    source += "vec4 uiEffect(int index, " + signature.substr(1) + " {\n";
    for (std::size_t i = 0; i < effects.size(); ++i)
        source += "    if (index == " + std::to_string(i) + ") return uiEffect" + std::to_string(i) +
                  "(p, color, background, amount, inputs, time);\n";
    source += "    return color;\n}\n";
    return source + kUiFragment;
}

const void* Offset(std::size_t bytes) {
    return reinterpret_cast<const void*>(static_cast<std::uintptr_t>(bytes));
}

}  // namespace

UiDrawer::UiDrawer(GlslDialect dialect, const TextureLibrary& textures, const std::vector<std::string>& effects)
    : textures_(&textures),
      program_(dialect, "ui", kUiVertex, FragmentSource(effects).c_str()),
      projectionUniform_(program_.Uniform("uProjection")),
      timeUniform_(program_.Uniform("uTime")),
      atlasUniform_(program_.Uniform("uAtlas")),
      pictureUniform_(program_.Uniform("uPicture")),
      picturedUniform_(program_.Uniform("uPictured")),
      noAtlasUniform_(program_.Uniform("uNoAtlas")) {
    glGenVertexArrays(1, &vertexArray_);
    glGenBuffers(1, &vertexBuffer_);
    glBindVertexArray(vertexArray_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    const struct {
        GLuint location;
        GLint size;
        std::size_t offset;
    } attributes[] = {{0, 2, offsetof(Vertex, position)}, {1, 2, offsetof(Vertex, uv)},
                      {2, 4, offsetof(Vertex, color)},    {3, 4, offsetof(Vertex, background)},
                      {4, 4, offsetof(Vertex, params)},   {5, 4, offsetof(Vertex, extra)}};
    for (const auto& a : attributes) {
        glEnableVertexAttribArray(a.location);
        glVertexAttribPointer(a.location, a.size, GL_FLOAT, GL_FALSE, sizeof(Vertex), Offset(a.offset));
    }
    glBindVertexArray(0);
}

UiDrawer::~UiDrawer() {
    glDeleteBuffers(1, &vertexBuffer_);
    glDeleteVertexArrays(1, &vertexArray_);
}

void UiDrawer::Draw(const DrawList& list) {
    if (list.uiQuads.empty()) return;
    vertices_.clear();
    for (const UiQuad& q : list.uiQuads) {
        const float fill = static_cast<float>(q.fill == UiFill::Effect ? 4 + q.effect : static_cast<int>(q.fill));
        const auto corner = [&](float u, float v) {
            return Vertex{glm::mix(q.min, q.max, glm::vec2(u, v)),
                          glm::mix(q.uvMin, q.uvMax, glm::vec2(u, v)),
                          q.color,
                          q.background,
                          glm::vec4(fill, q.amount, u, v),
                          glm::vec4(q.extra, 0.0f)};
        };
        const Vertex a = corner(0, 0), b = corner(1, 0), c = corner(1, 1), d = corner(0, 1);
        vertices_.insert(vertices_.end(), {a, b, c, a, c, d});
    }
    glBindVertexArray(vertexArray_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    const std::size_t bytes = vertices_.size() * sizeof(Vertex);
    if (bytes > capacity_) {
        capacity_ = std::max(bytes, capacity_ * 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), vertices_.data());

    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    program_.Use();
    const glm::mat4 projection = glm::ortho(0.0f, list.canvasSize.x, 0.0f, list.canvasSize.y);
    glUniformMatrix4fv(projectionUniform_, 1, GL_FALSE, glm::value_ptr(projection));
    glUniform1f(timeUniform_, list.time);
    glUniform1i(atlasUniform_, 0);
    glUniform1i(pictureUniform_, 1);
    // Without a glyph atlas (a renderer given no font) rectangles still cover their area.
    glUniform1i(noAtlasUniform_, list.fontTexture < 0 ? 1 : 0);
    textures_->Bind(list.fontTexture, 0);
    for (const DrawBatch& batch : list.batches) {
        if (batch.pass != DrawPass::Ui) continue;
        glUniform1i(picturedUniform_, batch.texture >= 0 ? 1 : 0);
        if (batch.texture >= 0) textures_->Bind(batch.texture, 1);
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(batch.first * 6), static_cast<GLsizei>(batch.count * 6));
    }
    glBindVertexArray(0);
}

}  // namespace engine::platform

#include "UiDrawer.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/SceneObject.h"
#include "engine/render/Material.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRect.h"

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

// Modes: 0 glyph or solid quad, 1 liquid bar, 2 radial fill. The bar fills upwards; turned by
// _Rotation degrees, 90 fills from the left.
const char* kUiFragment = R"(
in vec2 vUv;
in vec4 vColor;
in vec4 vBackground;
in vec4 vParams;
in vec4 vExtra;
uniform sampler2D uAtlas;
uniform float uTime;
out vec4 fragColor;
void main() {
    int mode = int(vParams.x + 0.5);
    vec2 local = vParams.zw - 0.5;
    if (mode == 1) {
        float turn = radians(vExtra.x);
        vec2 p = vec2(cos(turn) * local.x - sin(turn) * local.y, sin(turn) * local.x + cos(turn) * local.y);
        float wave = sin(p.x * 12.0 + uTime * 3.0) * 0.02 * (1.0 + vExtra.y);
        float bubbles = sin(p.x * 41.0 + uTime * 1.7) * sin(p.y * 37.0 - uTime * 2.3) * 0.5 + 0.5;
        vec3 liquid = vColor.rgb * (1.0 - vExtra.z * 0.5 + vExtra.z * bubbles);
        fragColor = p.y + 0.5 <= vParams.y + wave ? vec4(liquid, vColor.a) : vBackground;
        return;
    }
    if (mode == 2) {
        float around = atan(local.x, local.y) / 6.2831853;
        if (around < 0.0) around += 1.0;
        if (around > vParams.y) discard;
    }
    fragColor = vec4(vColor.rgb, vColor.a * texture(uAtlas, vUv).r);
}
)";

const void* Offset(std::size_t bytes) {
    return reinterpret_cast<const void*>(static_cast<std::uintptr_t>(bytes));
}

struct ScreenRect {
    glm::vec2 min{0.0f}, max{0.0f};
};

// The element's rectangle on screen: its object's world position is its pivot in pixels.
bool ScreenRectOf(const SceneObject& object, ScreenRect& out) {
    const auto* rect = object.FindComponent<UIRect>();
    if (!rect) return false;
    const glm::vec2 size = rect->size() * glm::vec2(object.lossyScale());
    const glm::vec2 pivot = glm::vec2(object.position());
    out.min = pivot - rect->pivot * size;
    out.max = out.min + size;
    return true;
}

// Bytes of one character of UTF-8 text; characters the atlas lacks show as '?'.
unsigned char NextChar(const std::string& s, std::size_t& i) {
    const auto c = static_cast<unsigned char>(s[i++]);
    if (c < 0x80) return c;
    while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
    return '?';
}

}  // namespace

UiDrawer::UiDrawer(GlslDialect dialect, const std::string& fontFile)
    : atlas_(fontFile),
      program_(dialect, "ui", kUiVertex, kUiFragment),
      projectionUniform_(program_.Uniform("uProjection")),
      timeUniform_(program_.Uniform("uTime")),
      atlasUniform_(program_.Uniform("uAtlas")) {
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
    vertices_.clear();
    for (const UiItem& item : list.ui) {
        if (item.kind == UiItem::Kind::Text)
            Build(*static_cast<const Text*>(item.component));
        else
            Build(*static_cast<const Image*>(item.component));
    }
    if (vertices_.empty()) return;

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
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, atlas_.texture());
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
    glBindVertexArray(0);
}

void UiDrawer::Build(const Image& image) {
    ScreenRect r;
    if (!ScreenRectOf(image.object(), r)) return;
    Quad q{r.min, r.max, atlas_.whiteUv(), atlas_.whiteUv(), image.color};
    const Material* material = image.material.get();
    if (material && material->shader().name() == "Shader Graphs/Bar") {
        q.mode = 1.0f;
        q.color *= material->GetColor("_Color");
        q.background = material->GetColor("_BackgroundColor");
        q.amount = material->GetFloat("_Amount");
        q.extra = {material->GetFloat("_Rotation"), material->GetFloat("_MovingAmount"),
                   material->GetFloat("_InsideNoiseIntensity"), 0.0f};
        Push(q);
        return;
    }
    if (material) q.color *= material->GetColor("_Color");
    const float amount = image.fillAmount();
    switch (image.fill) {
        case ImageFill::None:
            break;
        case ImageFill::Horizontal:
            q.max.x = q.min.x + (q.max.x - q.min.x) * amount;
            break;
        case ImageFill::Vertical:
            q.max.y = q.min.y + (q.max.y - q.min.y) * amount;
            break;
        case ImageFill::Radial:
            q.mode = 2.0f;
            q.amount = amount;
            break;
    }
    if (q.max.x > q.min.x && q.max.y > q.min.y) Push(q);
}

void UiDrawer::Build(const Text& text) {
    if (text.text.empty()) return;
    ScreenRect r;
    if (!ScreenRectOf(text.object(), r)) r.min = r.max = glm::vec2(text.object().position());
    const float scale = text.fontSize / FontAtlas::kBakeSize;
    const int alignment = static_cast<int>(text.alignment);
    const int row = alignment / 3, column = alignment % 3;

    int lines = 1;
    for (char c : text.text) lines += c == '\n';
    const float lineHeight = atlas_.lineAdvance() * scale;
    const float blockHeight =
        (atlas_.ascent() - atlas_.descent()) * scale + lineHeight * static_cast<float>(lines - 1);
    const float top = row == 0   ? r.max.y
                      : row == 1 ? (r.min.y + r.max.y + blockHeight) * 0.5f
                                 : r.min.y + blockHeight;
    float baseline = top - atlas_.ascent() * scale;

    std::size_t start = 0;
    while (start <= text.text.size()) {
        std::size_t end = text.text.find('\n', start);
        if (end == std::string::npos) end = text.text.size();
        float width = 0.0f;
        for (std::size_t i = start; i < end;) width += atlas_.Advance(NextChar(text.text, i)) * scale;
        float x = column == 0 ? r.min.x : column == 1 ? (r.min.x + r.max.x - width) * 0.5f : r.max.x - width;
        for (std::size_t i = start; i < end;) {
            const stbtt_bakedchar& g = atlas_.Glyph(NextChar(text.text, i));
            if (g.x1 > g.x0) {
                const glm::vec2 atlasSize(FontAtlas::kWidth, FontAtlas::kHeight);
                Quad q;
                q.min = {x + g.xoff * scale, baseline - (g.yoff + static_cast<float>(g.y1 - g.y0)) * scale};
                q.max = {q.min.x + static_cast<float>(g.x1 - g.x0) * scale, baseline - g.yoff * scale};
                q.uvMin = glm::vec2(g.x0, g.y1) / atlasSize;
                q.uvMax = glm::vec2(g.x1, g.y0) / atlasSize;
                q.color = text.color;
                Push(q);
            }
            x += g.xadvance * scale;
        }
        baseline -= lineHeight;
        start = end + 1;
    }
}

void UiDrawer::Push(const Quad& q) {
    const auto corner = [&](float u, float v) {
        return Vertex{glm::mix(q.min, q.max, glm::vec2(u, v)),
                      glm::mix(q.uvMin, q.uvMax, glm::vec2(u, v)),
                      q.color,
                      q.background,
                      glm::vec4(q.mode, q.amount, u, v),
                      q.extra};
    };
    const Vertex a = corner(0, 0), b = corner(1, 0), c = corner(1, 1), d = corner(0, 1);
    vertices_.insert(vertices_.end(), {a, b, c, a, c, d});
}

}  // namespace engine::platform

#include "UiDrawer.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

namespace engine::platform {

namespace {

// A quad's corner in the canvas (a two-component position, z 0), or a world text's glyph
// corner, whose outline comes in as the background.
const char* kUiVertex = R"(
layout(location = 0) in vec3 aPosition;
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
    gl_Position = uProjection * vec4(aPosition, 1.0);
    vUv = aUv;
    vColor = aColor;
    vBackground = aBackground;
    vParams = aParams;
    vExtra = aExtra;
}
)";

// What every UI program's fragment stage reads.
const char* kUiFragmentHead = R"(
in vec2 vUv;
in vec4 vColor;
in vec4 vBackground;
in vec4 vParams;
in vec4 vExtra;
uniform float uTime;
out vec4 fragColor;
)";

// Fills: 0 plain, 2 radial, 3 round (a dot: canvas particles). Without a picture the glyph
// atlas's distance field gives coverage (its solid block covers plain rectangles), with an
// outline where the background's w reaches past the edge (texts in the world; the field's
// edge is at 0.5, its width on screen from the derivatives, so edges stay one pixel soft at
// any distance); with a picture, the picture is tinted. Both read the one image a run of quads
// is drawn over, and a uniform picks which result a run keeps: each program the software
// driver holds costs the process about a megabyte, and the few operations of the side a run
// does not keep cost little beside the fetch both share. The shaped fills' tests (an arc
// tangent a pixel) are a variant of their own, made only where a run has a radial or round
// quad: software GL runs every side of a branch.
const char* kUiFragment = R"(
uniform sampler2D uImage;
uniform int uNoAtlas;
uniform int uPictured;
void main() {
#ifdef SHAPED
    int fill = int(vParams.x + 0.5);
    vec2 local = vParams.zw - 0.5;
    if (fill == 3 && dot(local, local) > 0.25) discard;
    if (fill == 2) {
        float around = atan(local.x, local.y) / 6.2831853;
        if (around < 0.0) around += 1.0;
        if (around > vParams.y) discard;
    }
#endif
    vec4 texel = texture(uImage, vUv);
    float d = uNoAtlas != 0 ? 1.0 : texel.r;
    float soft = max(fwidth(d), 0.001);
    float inside = smoothstep(0.5 - soft, 0.5 + soft, d);
    bool outlined = vBackground.w > 0.0;
    float edge = 0.5 - vBackground.w;
    float body = outlined ? smoothstep(edge - soft, edge + soft, d) : inside;
    vec3 rgb = outlined ? mix(vBackground.rgb, vColor.rgb, inside) : vColor.rgb;
    fragColor = uPictured != 0 ? vColor * texel : vec4(rgb, vColor.a * body);
    if (fragColor.a < 0.01) discard;
}
)";

// A game program's file defines effect() (see engine::GameProgram); its lines keep their own
// numbers in the compiler's messages.
std::string EffectFragment(const std::string& effect) {
    // The effect gets the position in the quad from -0.5 to 0.5, the two colours, the quad's
    // amount, its three extra values and the time, so effect() must take them in this order.
    return std::string(kUiFragmentHead) + "#line 1\n" + effect +
           "\nvoid main() {\n"
           "    fragColor = effect(vParams.zw - 0.5, vColor, vBackground, vParams.y, vExtra.xyz, uTime);\n"
           "}\n";
}

// With a buffer bound, GL reads the pointer argument as a byte offset into that buffer.
const void* Offset(std::size_t bytes) {
    return reinterpret_cast<const void*>(static_cast<std::uintptr_t>(bytes));
}

}  // namespace

std::string UiDrawer::VariantFragment(bool shaped) {
    return std::string(shaped ? "#define SHAPED\n" : "") + kUiFragmentHead + kUiFragment;
}

UiDrawer::UiDrawer(GlslDialect dialect, const TextureLibrary& textures, const ProgramCache& programs)
    : dialect_(dialect), textures_(&textures), cache_(&programs) {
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

std::string UiDrawer::AddProgram(int id, const ProgramSource& source) {
    Program made;
    try {
        made.program = std::make_unique<ShaderProgram>(dialect_, source.file.c_str(), kUiVertex,
                                                       EffectFragment(source.source).c_str(), cache_);
    } catch (const std::runtime_error& error) {
        return error.what();
    }
    made.projection = made.program->Uniform("uProjection");
    made.time = made.program->Uniform("uTime");
    if (programs_.size() <= static_cast<std::size_t>(id)) programs_.resize(static_cast<std::size_t>(id) + 1);
    programs_[static_cast<std::size_t>(id)] = std::move(made);
    return {};
}

void UiDrawer::Use(const Program& program, const DrawList& list) const {
    // Uniform values belong to a program and glUniform writes to the current one, so the program
    // is bound first and gets projection and time at every switch.
    program.program->Use();
    // The origin is the bottom left corner of the canvas, with y going up.
    const glm::mat4 projection = glm::ortho(0.0f, list.canvasSize.x, 0.0f, list.canvasSize.y);
    glUniformMatrix4fv(program.projection, 1, GL_FALSE, glm::value_ptr(projection));
    glUniform1f(program.time, list.time);
}

UiDrawer::Variant& UiDrawer::BaseVariant(bool shaped) {
    Variant& v = base_[shaped ? 1 : 0];
    if (v.program.program) return v;
    const std::string fragment = VariantFragment(shaped);
    v.program.program = std::make_unique<ShaderProgram>(dialect_, "ui", kUiVertex, fragment.c_str(), cache_);
    v.program.projection = v.program.program->Uniform("uProjection");
    v.program.time = v.program.program->Uniform("uTime");
    v.noAtlas = v.program.program->Uniform("uNoAtlas");
    v.pictured = v.program.program->Uniform("uPictured");
    v.program.program->Use();
    glUniform1i(v.program.program->Uniform("uImage"), 0);
    return v;
}

void UiDrawer::UseForWorldText(const glm::mat4& viewProjection) {
    Variant& v = BaseVariant(false);
    v.program.program->Use();
    glUniformMatrix4fv(v.program.projection, 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniform1i(v.noAtlas, 0);
    if (v.picturedSet != 0) {
        glUniform1i(v.pictured, 0);
        v.picturedSet = 0;
    }
}

void UiDrawer::MakePrograms() {
    // As SceneDrawer::MakePrograms: what the cache holds links quickly on first use.
    for (const bool shaped : {false, true})
        if (!IsKept(cache_, dialect_, kUiVertex, VariantFragment(shaped).c_str())) BaseVariant(shaped);
    glUseProgram(0);
}

bool UiDrawer::Shaped(const DrawList& list, const DrawBatch& batch) {
    for (std::uint32_t i = 0; i < batch.count; ++i) {
        const UiFill fill = list.uiQuads[batch.first + i].fill;
        if (fill == UiFill::Radial || fill == UiFill::Round) return true;
    }
    return false;
}

UiDrawer::~UiDrawer() {
    glDeleteBuffers(1, &vertexBuffer_);
    glDeleteVertexArrays(1, &vertexArray_);
}

void UiDrawer::Draw(const DrawList& list) {
    if (list.uiQuads.empty()) return;
    vertices_.clear();
    // As much room as the list has, which the front end makes for all the scene's UI ahead.
    vertices_.reserve(6 * list.uiQuads.capacity());
    for (const UiQuad& q : list.uiQuads) {
        const auto fill = static_cast<float>(q.fill);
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
    const Program* current = nullptr;
    int image = -2;  // the texture at unit 0; -2 before the first run's
    for (const DrawBatch& batch : list.batches) {
        if (batch.pass != DrawPass::Ui) continue;
        const auto id = static_cast<std::size_t>(batch.program);
        const bool own = batch.program >= 0 && id < programs_.size() && programs_[id].program;
        Variant* variant = own ? nullptr : &BaseVariant(Shaped(list, batch));
        const Program* wanted = own ? &programs_[id] : &variant->program;
        if (wanted != current) {
            Use(*wanted, list);
            current = wanted;
            // Without a glyph atlas (a renderer given no font) rectangles still cover their area.
            if (variant) glUniform1i(variant->noAtlas, list.fontTexture < 0 ? 1 : 0);
        }
        if (variant) {
            const bool pictured = batch.texture >= 0;
            if (variant->picturedSet != (pictured ? 1 : 0)) {
                glUniform1i(variant->pictured, pictured ? 1 : 0);
                variant->picturedSet = pictured ? 1 : 0;
            }
            const int wantedImage = pictured ? batch.texture : list.fontTexture;
            if (wantedImage != image) {
                textures_->Bind(wantedImage, 0);
                image = wantedImage;
            }
        }
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(batch.first * 6), static_cast<GLsizei>(batch.count * 6));
    }
    glBindVertexArray(0);
}

}  // namespace engine::platform

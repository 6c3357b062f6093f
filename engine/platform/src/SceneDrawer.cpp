#include "SceneDrawer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <glm/gtc/type_ptr.hpp>
#include <stdexcept>
#include <string>

namespace engine::platform {

namespace {

// Light reaches a body from one direction and from the hemisphere's ambient, and neither
// varies across a face: meshes are flat-faced or nearly so, so the light is found per vertex
// and only the fog, which follows the distance, is found per pixel. On software GL a frame is
// bound by the fragment stage's work. An instance's colour and emission are the same at every
// vertex: flat, so nothing interpolates them. The engine's plain program (SHADED) has its
// surface's colour at the vertex, so the lit colour is found there whole and the fragment
// stage reads two inputs, not four: the driver keeps every input's plane equations for each
// triangle it bins, and interpolates each one at every pixel.
const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aModel0;
layout(location = 3) in vec4 aModel1;
layout(location = 4) in vec4 aModel2;
layout(location = 5) in vec4 aModel3;
layout(location = 6) in vec4 aColor;
layout(location = 7) in vec4 aEmissionLit;
layout(location = 8) in vec2 aUv;
uniform mat4 uViewProjection;
uniform vec3 uLightDirection;
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
out vec3 vNormal;
flat out vec4 vColor;
flat out vec3 vEmission;
out vec3 vLight;
out vec2 vUv;
out vec3 vWorld;
#ifdef SHADED
out vec4 vShaded;
#endif
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    gl_Position = uViewProjection * world;
    vec3 normal = normalize(transpose(inverse(mat3(model))) * aNormal);
    vNormal = normal;
    float diffuse = max(dot(normal, -uLightDirection), 0.0);
    vec3 ambient = mix(uGroundAmbient, uSkyAmbient, normal.y * 0.5 + 0.5);
    // Unlit bodies (w 0) keep their colour as it is.
    vLight = mix(vec3(1.0), ambient + vec3(0.8) * diffuse, aEmissionLit.w);
    vColor = aColor;
    vEmission = aEmissionLit.rgb;
    vUv = aUv;
#ifdef SHADED
    vShaded = vec4(aColor.rgb * vLight + aEmissionLit.rgb, aColor.a);
#endif
}
)";

// What every body program's fragment stage reads; the light, the ambient and the fog are the
// engine's, the surface's colour is the program's effect(). uFog maps the distance to the
// fog's share: clamp(distance * x + y).
const char* kMeshFragmentHead = R"(
in vec3 vNormal;
flat in vec4 vColor;
flat in vec3 vEmission;
in vec3 vLight;
in vec2 vUv;
in vec3 vWorld;
uniform vec3 uCameraPosition;
uniform vec3 uFogColor;
uniform vec2 uFog;
uniform float uTime;
out vec4 fragColor;
)";

// The engine's own surfaces: the instance's colour, lit at the vertex, and the same on its
// picture. They are two programs, not one with a switch: software GL runs both sides of a
// branch, and a picture fetch is a third of an untextured body's cost.
const char* kShadedMain = R"(
in vec4 vShaded;
void main() {
    float fog = clamp(distance(vWorld, uCameraPosition) * uFog.x + uFog.y, 0.0, 1.0);
    fragColor = vec4(mix(vShaded.rgb, uFogColor, fog * fog), vShaded.a);
}
)";

const char* kTexturedEffect = R"(
uniform sampler2D uTexture;
vec4 effect(vec4 color, vec2 uv, vec3 world, vec3 normal, float time) {
    return color * texture(uTexture, uv);
}
)";

const char* kMeshFragmentMain = R"(
void main() {
    vec4 color = effect(vColor, vUv, vWorld, normalize(vNormal), uTime);
    vec3 shaded = color.rgb * vLight + vEmission;
    float fog = clamp(distance(vWorld, uCameraPosition) * uFog.x + uFog.y, 0.0, 1.0);
    fragColor = vec4(mix(shaded, uFogColor, fog * fog), color.a);
}
)";

// A body program's fragment stage: each material slot a uniform of its property's name, then
// the file (whose lines keep their own numbers in the compiler's messages), then main.
std::string BodyFragment(const ProgramSource& source) {
    // The order matters to GLSL: effect() may read the head's inputs and the slots' uniforms, and
    // main can call effect() only once it is declared.
    std::string text = kMeshFragmentHead;
    for (const ProgramSource::Slot& slot : source.slots) {
        // Vector and Color both become vec4, which is why DrawMeshes sets both with glUniform4fv.
        const char* type = slot.kind == ShaderPropertyKind::Float     ? "float"
                           : slot.kind == ShaderPropertyKind::Texture ? "sampler2D"
                                                                      : "vec4";
        text += std::string("uniform ") + type + " " + slot.name + ";\n";
    }
    return text + "#line 1\n" + source.source + "\n" + kMeshFragmentMain;
}

// The sky: the screen as a grid of cells at the far plane, drawn after the opaque bodies, so it
// shades only the pixels they left uncovered. Each grid point (a vertex id; the index buffer
// makes the cells' triangles) finds its view ray's colour, and the pixels between blend it:
// the gradient changes slowly across a cell, and a per-pixel power and ray cost a third of a
// frame on software GL, where every triangle also costs its set-up (hence few, wide cells).
// The gradient bends sharply at the horizon, so when the horizon is a level line on screen
// (the view is not rolled) a row of points lies on it: uSplit is its y and its row, and the
// rows below and above share out the rest of the screen.
constexpr int kSkyColumns = 4;
constexpr int kSkyRows = 24;

const char* kSkyVertex = R"(
uniform mat4 uInverseViewProjection;
uniform vec3 uCameraPosition;
uniform vec4 uTop;
uniform vec4 uHorizon;
uniform vec4 uBottom;
uniform float uExponent;
uniform ivec2 uCells;
uniform vec2 uSplit;
out vec3 vColor;
void main() {
    ivec2 point = ivec2(gl_VertexID % (uCells.x + 1), gl_VertexID / (uCells.x + 1));
    float row = float(point.y), rows = float(uCells.y);
    float y = uSplit.y <= 0.0 ? row / rows * 2.0 - 1.0
            : row <= uSplit.y ? mix(-1.0, uSplit.x, row / uSplit.y)
                              : mix(uSplit.x, 1.0, (row - uSplit.y) / (rows - uSplit.y));
    vec2 ndc = vec2(float(point.x) / float(uCells.x) * 2.0 - 1.0, y);
    gl_Position = vec4(ndc, 1.0, 1.0);
    vec4 far = uInverseViewProjection * vec4(ndc, 1.0, 1.0);
    vec3 ray = normalize(far.xyz / far.w - uCameraPosition);
    float up = ray.y;
    float e = max(uExponent, 0.0001);
    vec4 color = up >= 0.0 ? mix(uHorizon, uTop, pow(up, e)) : mix(uHorizon, uBottom, pow(-up, e));
    vColor = color.rgb;
}
)";

const char* kSkyFragment = R"(
in vec3 vColor;
out vec4 fragColor;
void main() {
    fragColor = vec4(vColor, 1.0);
}
)";

// Six corners of a quad from the vertex id; each instance is one particle.
const char* kParticleVertex = R"(
layout(location = 0) in vec4 aCenterSize;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProjection;
uniform vec3 uRight;
uniform vec3 uUp;
out vec2 vLocal;
out vec4 vColor;
void main() {
    int corner = gl_VertexID % 6;
    vec2 local = vec2(corner == 1 || corner == 2 || corner == 4 ? 1.0 : -1.0,
                      corner == 2 || corner == 4 || corner == 5 ? 1.0 : -1.0);
    vec3 position = aCenterSize.xyz + (uRight * local.x + uUp * local.y) * (aCenterSize.w * 0.5);
    gl_Position = uViewProjection * vec4(position, 1.0);
    vLocal = local;
    vColor = aColor;
}
)";

// A soft round dot, or (with PICTURED) the emitter's picture upright (its top row at the
// quad's top), tinted: two programs, as software GL would fetch the picture for dots too.
const char* kParticleFragment = R"(
in vec2 vLocal;
in vec4 vColor;
uniform sampler2D uPicture;
out vec4 fragColor;
void main() {
#ifdef PICTURED
    fragColor = vColor * texture(uPicture, vec2(vLocal.x * 0.5 + 0.5, 0.5 - vLocal.y * 0.5));
    if (fragColor.a < 0.01) discard;
#else
    float r = dot(vLocal, vLocal);
    if (r > 1.0) discard;
    fragColor = vec4(vColor.rgb, vColor.a * (1.0 - r * r));
#endif
}
)";

const void* Offset(std::size_t bytes) {
    return reinterpret_cast<const void*>(static_cast<std::uintptr_t>(bytes));
}

// The plain program's stages (SHADED) and the textured one's.
std::string MeshVertex(bool textured) {
    return std::string(textured ? "" : "#define SHADED\n") + kMeshVertex;
}

std::string MeshFragment(bool textured) {
    return std::string(kMeshFragmentHead) + (textured ? std::string(kTexturedEffect) + kMeshFragmentMain : kShadedMain);
}

std::string ParticleFragment(bool pictured) {
    return std::string(pictured ? "#define PICTURED\n" : "") + kParticleFragment;
}

}  // namespace

SceneDrawer::SceneDrawer(GlslDialect dialect, const TextureLibrary& textures, const ProgramCache& programs,
                         UiDrawer& ui)
    : instanceBuffer_([] {
          GLuint b = 0;
          glGenBuffers(1, &b);
          return b;
      }()),
      textures_(&textures),
      meshes_(instanceBuffer_),
      dialect_(dialect),
      cache_(&programs),
      ui_(&ui) {
    glGenVertexArrays(1, &skyVertexArray_);
    glGenBuffers(1, &skyIndexBuffer_);
    glBindVertexArray(skyVertexArray_);
    std::vector<std::uint16_t> cells;
    const auto point = [](int column, int row) { return static_cast<std::uint16_t>(row * (kSkyColumns + 1) + column); };
    for (int row = 0; row < kSkyRows; ++row)
        for (int column = 0; column < kSkyColumns; ++column)
            cells.insert(cells.end(), {point(column, row), point(column + 1, row), point(column + 1, row + 1),
                                       point(column, row), point(column + 1, row + 1), point(column, row + 1)});
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, skyIndexBuffer_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(cells.size() * sizeof(std::uint16_t)), cells.data(),
                 GL_STATIC_DRAW);
    glGenVertexArrays(1, &textVertexArray_);
    glGenBuffers(1, &textBuffer_);
    glBindVertexArray(textVertexArray_);
    glBindBuffer(GL_ARRAY_BUFFER, textBuffer_);
    const struct {
        GLuint location;
        GLint size;
        std::size_t offset;
    } attributes[] = {{0, 3, offsetof(TextVertex, position)},
                      {1, 2, offsetof(TextVertex, uv)},
                      {2, 4, offsetof(TextVertex, color)},
                      {3, 4, offsetof(TextVertex, outline)}};
    for (const auto& a : attributes) {
        glEnableVertexAttribArray(a.location);
        glVertexAttribPointer(a.location, a.size, GL_FLOAT, GL_FALSE, sizeof(TextVertex), Offset(a.offset));
    }
    glGenVertexArrays(1, &particleVertexArray_);
    glGenBuffers(1, &particleBuffer_);
    glBindVertexArray(particleVertexArray_);
    glBindBuffer(GL_ARRAY_BUFFER, particleBuffer_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, sizeof(ParticleInstance), Offset(offsetof(ParticleInstance, position)));
    glVertexAttribDivisor(0, 1);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(ParticleInstance), Offset(offsetof(ParticleInstance, color)));
    glVertexAttribDivisor(1, 1);
    glBindVertexArray(0);
}

SceneDrawer::BodyProgram SceneDrawer::MakeBodyProgram(const char* name, const std::string& fragment,
                                                      const char* vertex) const {
    BodyProgram made;
    made.program = std::make_unique<ShaderProgram>(dialect_, name, vertex, fragment.c_str(), cache_);
    const ShaderProgram& p = *made.program;
    made.viewProjection = p.Uniform("uViewProjection");
    made.lightDirection = p.Uniform("uLightDirection");
    made.skyAmbient = p.Uniform("uSkyAmbient");
    made.groundAmbient = p.Uniform("uGroundAmbient");
    made.cameraPosition = p.Uniform("uCameraPosition");
    made.fogColor = p.Uniform("uFogColor");
    made.fog = p.Uniform("uFog");
    made.time = p.Uniform("uTime");
    made.texture = p.Uniform("uTexture");
    return made;
}

SceneDrawer::BodyProgram& SceneDrawer::MeshProgram(bool textured) {
    BodyProgram& made = textured ? texturedMeshProgram_ : meshProgram_;
    if (!made.program) {
        made = MakeBodyProgram(textured ? "textured mesh" : "mesh", MeshFragment(textured),
                               MeshVertex(textured).c_str());
        made.program->Use();
        glUniform1i(made.texture, 0);
        current_ = nullptr;
    }
    return made;
}

ShaderProgram& SceneDrawer::SkyProgram() {
    if (!skyProgram_) {
        skyProgram_ = std::make_unique<ShaderProgram>(dialect_, "sky", kSkyVertex, kSkyFragment, cache_);
        skyUniforms_ = {skyProgram_->Uniform("uInverseViewProjection"),
                        skyProgram_->Uniform("uCameraPosition"),
                        skyProgram_->Uniform("uTop"),
                        skyProgram_->Uniform("uHorizon"),
                        skyProgram_->Uniform("uBottom"),
                        skyProgram_->Uniform("uExponent"),
                        skyProgram_->Uniform("uSplit")};
        skyProgram_->Use();
        glUniform2i(skyProgram_->Uniform("uCells"), kSkyColumns, kSkyRows);
    }
    return *skyProgram_;
}

SceneDrawer::ParticleProgramSlot& SceneDrawer::ParticleProgram(bool pictured) {
    ParticleProgramSlot& slot = particlePrograms_[pictured ? 1 : 0];
    if (!slot.program) {
        const std::string fragment = ParticleFragment(pictured);
        slot.program = std::make_unique<ShaderProgram>(dialect_, "particle", kParticleVertex, fragment.c_str(),
                                                      cache_);
        slot.viewProjection = slot.program->Uniform("uViewProjection");
        slot.right = slot.program->Uniform("uRight");
        slot.up = slot.program->Uniform("uUp");
        slot.program->Use();
        glUniform1i(slot.program->Uniform("uPicture"), 0);
    }
    return slot;
}

void SceneDrawer::MakePrograms() {
    // A program kept as a binary links in well under a millisecond when a frame first needs
    // it, and one no frame needs costs nothing: only those that would be compiled are made now.
    const auto kept = [&](const char* vertex, const std::string& fragment) {
        return IsKept(cache_, dialect_, vertex, fragment.c_str());
    };
    for (const bool textured : {false, true})
        if (!kept(MeshVertex(textured).c_str(), MeshFragment(textured))) MeshProgram(textured);
    if (!kept(kSkyVertex, kSkyFragment)) SkyProgram();
    for (const bool pictured : {false, true})
        if (!kept(kParticleVertex, ParticleFragment(pictured))) ParticleProgram(pictured);
    glUseProgram(0);
}

std::string SceneDrawer::AddProgram(int id, const ProgramSource& source) {
    BodyProgram made;
    try {
        made = MakeBodyProgram(source.file.c_str(), BodyFragment(source), kMeshVertex);
    } catch (const std::runtime_error& error) {
        return error.what();
    }
    // Names are resolved here, once: a frame sets each slot by its number. Texture slots get
    // units of their own after the engine's picture's (unit 0).
    made.program->Use();
    int unit = 1;
    for (const ProgramSource::Slot& slot : source.slots) {
        made.slotUniforms.push_back(made.program->Uniform(slot.name.c_str()));
        made.slotKinds.push_back(slot.kind);
        made.slotUnits.push_back(slot.kind == ShaderPropertyKind::Texture ? unit : -1);
        if (slot.kind == ShaderPropertyKind::Texture) glUniform1i(made.slotUniforms.back(), unit++);
    }
    if (bodyPrograms_.size() <= static_cast<std::size_t>(id)) bodyPrograms_.resize(static_cast<std::size_t>(id) + 1);
    bodyPrograms_[static_cast<std::size_t>(id)] = std::move(made);
    current_ = nullptr;
    return {};
}

void SceneDrawer::Use(BodyProgram& program, const DrawList& list) {
    if (current_ == &program) return;
    current_ = &program;
    program.program->Use();
    if (program.frame == frame_) return;
    program.frame = frame_;
    const glm::mat4 viewProjection = list.projection * list.view;
    glUniformMatrix4fv(program.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniform3fv(program.lightDirection, 1, glm::value_ptr(list.lightDirection));
    glUniform3fv(program.skyAmbient, 1, glm::value_ptr(list.skyAmbient));
    glUniform3fv(program.groundAmbient, 1, glm::value_ptr(list.groundAmbient));
    glUniform3fv(program.cameraPosition, 1, glm::value_ptr(list.cameraPosition));
    glUniform3fv(program.fogColor, 1, glm::value_ptr(list.fogColor));
    const float fogScale = 1.0f / std::max(list.fogEnd - list.fogStart, 0.001f);
    glUniform2f(program.fog, fogScale, -list.fogStart * fogScale);
    glUniform1f(program.time, list.worldTime);
}

SceneDrawer::~SceneDrawer() {
    glDeleteBuffers(1, &skyIndexBuffer_);
    glDeleteVertexArrays(1, &particleVertexArray_);
    glDeleteBuffers(1, &particleBuffer_);
    glDeleteVertexArrays(1, &skyVertexArray_);
    glDeleteVertexArrays(1, &textVertexArray_);
    glDeleteBuffers(1, &textBuffer_);
    glDeleteBuffers(1, &instanceBuffer_);
}

void SceneDrawer::Draw(const DrawList& list, DepthStart depth) {
    const bool depthCleared = depth != DepthStart::Clear;
    textUploaded_ = false;
    quadsUploaded_ = nullptr;
    const glm::vec4& clear = list.clearColor;
    glClearColor(clear.r, clear.g, clear.b, 1.0f);
    glDepthMask(GL_TRUE);
    // The sky covers every pixel that no opaque body does, so under one only depth is cleared.
    const bool skyCovers = list.hasCamera && list.hasSky;
    const GLbitfield buffers = (skyCovers ? 0 : GL_COLOR_BUFFER_BIT) | (depthCleared ? 0 : GL_DEPTH_BUFFER_BIT);
    if (buffers) glClear(buffers);
    if (!list.hasCamera || list.batches.empty()) return;

    if (!list.instances.empty()) {
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
        const std::size_t bytes = list.instances.size() * sizeof(MeshInstance);
        if (bytes > instanceCapacity_) {
            instanceCapacity_ = std::max(bytes, instanceCapacity_ * 2);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_), nullptr, GL_STREAM_DRAW);
        }
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), list.instances.data());
    }

    ++frame_;
    current_ = nullptr;
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    // Bodies are closed and wound outwards: their far sides are never seen, and a see-through
    // body shows one layer, not two. The view's mirror (engine z forward, GL z back) turns
    // outward triangles clockwise on screen.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);
    // The sky first, writing the far plane's depth wherever it is drawn: a part's depth set up
    // with no clear (the driver clears depth whole, every tile of it, or a scissored clear
    // with a program of its own). Its colour is where no opaque body is, as when it comes last.
    const bool skyFirst = depth == DepthStart::ClearedBySky;
    if (skyFirst) {
        glDepthFunc(GL_ALWAYS);
        DrawSky(list);
        glDepthFunc(GL_LEQUAL);
        glEnable(GL_CULL_FACE);
        glDisable(GL_BLEND);
    }
    DrawPass current = DrawPass::Opaque;
    for (const engine::DrawBatch& batch : list.batches) {
        if (batch.pass != current) {
            current = batch.pass;
            // Past the opaque bodies nothing writes depth: what is see-through hides nothing.
            glDepthMask(GL_FALSE);
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        }
        if (batch.pass == DrawPass::Sky) {
            if (!skyFirst) DrawSky(list);
            current_ = nullptr;
        } else if (batch.pass == DrawPass::Particles || batch.pass == DrawPass::Shadows) {
            const bool flat = batch.pass == DrawPass::Shadows;
            DrawParticles(flat ? list.shadows : list.particles, list, batch, flat);
            current_ = nullptr;
        } else if (batch.pass == DrawPass::Text) {
            DrawTexts(list, batch);
            current_ = nullptr;
        } else if (batch.pass != DrawPass::Ui) {
            DrawMeshes(list, batch);
        }
    }
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
}

void SceneDrawer::DrawMeshes(const DrawList& list, const DrawBatch& batch) {
    glEnable(GL_CULL_FACE);
    const auto id = static_cast<std::size_t>(batch.program);
    if (batch.program >= 0 && id < bodyPrograms_.size() && bodyPrograms_[id].program) {
        BodyProgram& program = bodyPrograms_[id];
        Use(program, list);
        for (std::uint32_t i = 0; i < batch.slotCount; ++i) {
            const SlotWrite& write = list.slotWrites[batch.firstSlot + i];
            const auto slot = static_cast<std::size_t>(write.slot);
            if (slot >= program.slotUniforms.size()) continue;
            const GLint uniform = program.slotUniforms[slot];
            switch (program.slotKinds[slot]) {
                case ShaderPropertyKind::Float: glUniform1f(uniform, write.value.x); break;
                case ShaderPropertyKind::Vector:
                case ShaderPropertyKind::Color: glUniform4fv(uniform, 1, glm::value_ptr(write.value)); break;
                case ShaderPropertyKind::Texture: textures_->Bind(write.texture, program.slotUnits[slot]); break;
            }
        }
    } else {
        Use(MeshProgram(batch.texture >= 0), list);
    }
    if (batch.texture >= 0) textures_->Bind(batch.texture, 0);
    meshes_.PointInstances(batch.mesh, batch.first * sizeof(MeshInstance));
    glDrawElementsInstanced(GL_TRIANGLES, meshes_.mesh(batch.mesh).indexCount, GL_UNSIGNED_INT, nullptr,
                            static_cast<GLsizei>(batch.count));
}

void SceneDrawer::DrawTexts(const DrawList& list, const engine::DrawBatch& batch) {
    glDisable(GL_CULL_FACE);
    glBindVertexArray(textVertexArray_);
    glBindBuffer(GL_ARRAY_BUFFER, textBuffer_);
    if (!textUploaded_) {
        const std::size_t bytes = list.textVertices.size() * sizeof(TextVertex);
        if (bytes > textCapacity_) {
            textCapacity_ = std::max(bytes, textCapacity_ * 2);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(textCapacity_), nullptr, GL_STREAM_DRAW);
        }
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), list.textVertices.data());
        textUploaded_ = true;
    }
    ui_->UseForWorldText(list.projection * list.view);
    textures_->Bind(batch.texture, 0);
    glDrawArrays(GL_TRIANGLES, static_cast<GLint>(batch.first), static_cast<GLsizei>(batch.count));
}

void SceneDrawer::DrawParticles(const std::vector<ParticleInstance>& quads, const DrawList& list,
                                const engine::DrawBatch& batch, bool flat) {
    glDisable(GL_CULL_FACE);
    glBindVertexArray(particleVertexArray_);
    glBindBuffer(GL_ARRAY_BUFFER, particleBuffer_);
    // Each list goes up once a frame; its batches (one per picture) draw from their first.
    if (quadsUploaded_ != &quads) {
        const std::size_t bytes = quads.size() * sizeof(ParticleInstance);
        if (bytes > particleCapacity_) {
            particleCapacity_ = std::max(bytes, particleCapacity_ * 2);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(particleCapacity_), nullptr, GL_STREAM_DRAW);
        }
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), quads.data());
        quadsUploaded_ = &quads;
    }
    const std::size_t first = batch.first * sizeof(ParticleInstance);
    glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, sizeof(ParticleInstance),
                          Offset(first + offsetof(ParticleInstance, position)));
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(ParticleInstance),
                          Offset(first + offsetof(ParticleInstance, color)));
    const ParticleProgramSlot& program = ParticleProgram(batch.texture >= 0);
    program.program->Use();
    if (batch.texture >= 0) textures_->Bind(batch.texture, 0);
    const glm::mat4 viewProjection = list.projection * list.view;
    glUniformMatrix4fv(program.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
    const glm::vec3 right = flat ? glm::vec3(1, 0, 0) : list.cameraRight;
    const glm::vec3 up = flat ? glm::vec3(0, 0, 1) : list.cameraUp;
    glUniform3fv(program.right, 1, glm::value_ptr(right));
    glUniform3fv(program.up, 1, glm::value_ptr(up));
    glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(batch.count));
}

void SceneDrawer::DrawSky(const DrawList& list) {
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    SkyProgram().Use();
    const glm::mat4 inverse = glm::inverse(list.projection * list.view);
    glUniformMatrix4fv(skyUniforms_.inverseViewProjection, 1, GL_FALSE, glm::value_ptr(inverse));
    // The view ray's height is affine in the screen's x and y (the far plane is flat): the
    // horizon, where it is 0, is a level line when it does not change along x.
    const auto rise = [&](float x, float y) {
        const glm::vec4 far = inverse * glm::vec4(x, y, 1.0f, 1.0f);
        return far.y / far.w - list.cameraPosition.y;
    };
    const float centre = rise(0.0f, 0.0f), alongX = rise(1.0f, 0.0f) - centre, alongY = rise(0.0f, 1.0f) - centre;
    glm::vec2 split{0.0f, -1.0f};
    if (std::abs(alongX) <= 1e-4f * std::abs(alongY)) {
        const float horizon = -centre / alongY;
        const float row = std::round((horizon + 1.0f) * 0.5f * kSkyRows);
        if (row >= 1.0f && row <= kSkyRows - 1.0f) split = {horizon, row};
    }
    glUniform2fv(skyUniforms_.split, 1, glm::value_ptr(split));
    glUniform3fv(skyUniforms_.cameraPosition, 1, glm::value_ptr(list.cameraPosition));
    glUniform4fv(skyUniforms_.top, 1, glm::value_ptr(list.sky.top));
    glUniform4fv(skyUniforms_.horizon, 1, glm::value_ptr(list.sky.horizon));
    glUniform4fv(skyUniforms_.bottom, 1, glm::value_ptr(list.sky.bottom));
    glUniform1f(skyUniforms_.exponent, list.sky.exponent);
    glBindVertexArray(skyVertexArray_);
    glDrawElements(GL_TRIANGLES, kSkyColumns * kSkyRows * 6, GL_UNSIGNED_SHORT, nullptr);
    glEnable(GL_BLEND);
}

}  // namespace engine::platform

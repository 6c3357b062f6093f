#include "SceneDrawer.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/Engine.h"
#include "engine/SceneObject.h"
#include "engine/render/MeshDrawer.h"
#include "engine/render/SceneLook.h"

namespace engine::platform {

namespace {

const char* kMeshVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aModel0;
layout(location = 3) in vec4 aModel1;
layout(location = 4) in vec4 aModel2;
layout(location = 5) in vec4 aModel3;
layout(location = 6) in vec4 aColor;
layout(location = 7) in vec4 aEmissionLit;
uniform mat4 uViewProjection;
out vec3 vNormal;
out vec4 vColor;
out vec4 vEmissionLit;
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    gl_Position = uViewProjection * (model * vec4(aPosition, 1.0));
    vNormal = transpose(inverse(mat3(model))) * aNormal;
    vColor = aColor;
    vEmissionLit = aEmissionLit;
}
)";

const char* kMeshFragment = R"(#version 330 core
in vec3 vNormal;
in vec4 vColor;
in vec4 vEmissionLit;
uniform vec3 uLightDirection;
uniform vec3 uAmbient;
out vec4 fragColor;
void main() {
    float diffuse = max(dot(normalize(vNormal), -uLightDirection), 0.0);
    vec3 lit = vColor.rgb * (uAmbient + vec3(0.8) * diffuse);
    fragColor = vec4(mix(vColor.rgb, lit, vEmissionLit.w) + vEmissionLit.rgb, vColor.a);
}
)";

// One triangle that covers the screen; each pixel looks up its view ray.
const char* kSkyVertex = R"(#version 330 core
out vec2 vNdc;
void main() {
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vNdc = corner * 2.0 - 1.0;
    gl_Position = vec4(vNdc, 0.0, 1.0);
}
)";

const char* kSkyFragment = R"(#version 330 core
in vec2 vNdc;
uniform mat4 uInverseViewProjection;
uniform vec3 uCameraPosition;
uniform vec4 uTop;
uniform vec4 uHorizon;
uniform vec4 uBottom;
uniform float uExponent;
out vec4 fragColor;
void main() {
    vec4 far = uInverseViewProjection * vec4(vNdc, 1.0, 1.0);
    vec3 ray = normalize(far.xyz / far.w - uCameraPosition);
    float up = ray.y;
    float e = max(uExponent, 0.0001);
    vec4 color = up >= 0.0 ? mix(uHorizon, uTop, pow(up, e)) : mix(uHorizon, uBottom, pow(-up, e));
    fragColor = vec4(color.rgb, 1.0);
}
)";

constexpr float kStandInOpacity = 0.35f;
const glm::vec3 kLightDirection = glm::normalize(glm::vec3(0.3f, -1.0f, 0.6f));

}  // namespace

SceneDrawer::SceneDrawer(Engine& engine)
    : engine_(&engine),
      look_(&engine.System<SceneLook>()),
      instanceBuffer_([] {
          GLuint b = 0;
          glGenBuffers(1, &b);
          return b;
      }()),
      meshes_(instanceBuffer_),
      meshProgram_("mesh", kMeshVertex, kMeshFragment),
      skyProgram_("sky", kSkyVertex, kSkyFragment) {
    meshUniforms_ = {meshProgram_.Uniform("uViewProjection"), meshProgram_.Uniform("uLightDirection"),
                     meshProgram_.Uniform("uAmbient")};
    skyUniforms_ = {skyProgram_.Uniform("uInverseViewProjection"),
                    skyProgram_.Uniform("uCameraPosition"),
                    skyProgram_.Uniform("uTop"),
                    skyProgram_.Uniform("uHorizon"),
                    skyProgram_.Uniform("uBottom"),
                    skyProgram_.Uniform("uExponent")};
    glGenVertexArrays(1, &skyVertexArray_);
    meshes_.LoadBuiltIn(DR_DIGIT_FONT);
    cube_ = meshes_.Find("cube");
    byMesh_.resize(static_cast<std::size_t>(standInSlot() + 1));
}

SceneDrawer::~SceneDrawer() {
    glDeleteVertexArrays(1, &skyVertexArray_);
    glDeleteBuffers(1, &instanceBuffer_);
}

void SceneDrawer::Clear() {
    for (auto& list : byMesh_) list.clear();
}

void SceneDrawer::Add(const MeshDrawer& drawer) {
    int index = meshes_.Find(drawer.mesh);
    MeshInstance instance;
    instance.model = drawer.object().LocalToWorld();
    if (const Material* material = drawer.material.get()) {
        instance.color = material->GetColor("_Color");
        const bool unlit = material->shader().name() == "Unlit";
        instance.emissionAndLit =
            glm::vec4(glm::vec3(material->GetColor("_EmissionColor")), unlit ? 0.0f : 1.0f);
    }
    // A mesh made elsewhere than here still has authored bounds: a see-through box stands in,
    // so the object is seen where it is and as large as it is without hiding what is behind.
    if (index < 0) {
        if (warnedMeshes_.insert(drawer.mesh).second)
            engine_->log().Warning("[Renderer] no mesh named '" + drawer.mesh + "' (object '" +
                                   drawer.object().Path() + "'); a box of its bounds is drawn instead");
        index = standInSlot();
        instance.model = glm::scale(glm::translate(instance.model, drawer.boundsCenter), drawer.boundsSize);
        instance.color.a *= kStandInOpacity;
    }
    byMesh_[static_cast<std::size_t>(index)].push_back(instance);
}

void SceneDrawer::Draw(const glm::mat4* view, const glm::mat4& projection, const glm::vec3& cameraPosition,
                       const glm::vec4& clearColor, const Material* skybox) {
    glClearColor(clearColor.r, clearColor.g, clearColor.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (!view) return;
    const glm::mat4 viewProjection = projection * *view;
    if (skybox && skybox->shader().name() == "Sky Gradient") DrawSky(viewProjection, cameraPosition, *skybox);
    DrawMeshes(viewProjection);
}

void SceneDrawer::DrawSky(const glm::mat4& viewProjection, const glm::vec3& cameraPosition,
                          const Material& skybox) {
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    skyProgram_.Use();
    glUniformMatrix4fv(skyUniforms_.inverseViewProjection, 1, GL_FALSE,
                       glm::value_ptr(glm::inverse(viewProjection)));
    glUniform3fv(skyUniforms_.cameraPosition, 1, glm::value_ptr(cameraPosition));
    glUniform4fv(skyUniforms_.top, 1, glm::value_ptr(skybox.GetColor("_TopColor")));
    glUniform4fv(skyUniforms_.horizon, 1, glm::value_ptr(skybox.GetColor("_HorizonColor")));
    glUniform4fv(skyUniforms_.bottom, 1, glm::value_ptr(skybox.GetColor("_BottomColor")));
    glUniform1f(skyUniforms_.exponent, skybox.GetFloat("_Exponent"));
    glBindVertexArray(skyVertexArray_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glDepthMask(GL_TRUE);
}

void SceneDrawer::DrawMeshes(const glm::mat4& viewProjection) {
    upload_.clear();
    for (const auto& list : byMesh_) upload_.insert(upload_.end(), list.begin(), list.end());
    if (upload_.empty()) return;
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    const std::size_t bytes = upload_.size() * sizeof(MeshInstance);
    if (bytes > instanceCapacity_) {
        instanceCapacity_ = std::max(bytes, instanceCapacity_ * 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), upload_.data());

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    meshProgram_.Use();
    glUniformMatrix4fv(meshUniforms_.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniform3fv(meshUniforms_.lightDirection, 1, glm::value_ptr(kLightDirection));
    const glm::vec4 ambient = look_->ambientColor();
    glUniform3f(meshUniforms_.ambient, ambient.r, ambient.g, ambient.b);
    std::size_t first = 0;
    for (int slot = 0; slot <= standInSlot(); ++slot) {
        const auto& list = byMesh_[static_cast<std::size_t>(slot)];
        if (list.empty()) continue;
        // See-through stand-ins come last and leave depth alone, so they hide nothing.
        const bool standIn = slot == standInSlot();
        const int mesh = standIn ? cube_ : slot;
        if (standIn) glDepthMask(GL_FALSE);
        meshes_.PointInstances(mesh, first * sizeof(MeshInstance));
        glDrawElementsInstanced(GL_TRIANGLES, meshes_.mesh(mesh).indexCount, GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(list.size()));
        if (standIn) glDepthMask(GL_TRUE);
        first += list.size();
    }
    glBindVertexArray(0);
    glDisable(GL_DEPTH_TEST);
}

}  // namespace engine::platform

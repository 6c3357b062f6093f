#include "SceneDrawer.h"

#include <glm/gtc/type_ptr.hpp>

namespace engine::platform {

namespace {

const char* kMeshVertex = R"(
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

const char* kMeshFragment = R"(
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

// One triangle that covers the screen at the far plane; each pixel looks up its view ray.
// Drawn after the opaque bodies, it shades only the pixels they left uncovered.
const char* kSkyVertex = R"(
out vec2 vNdc;
void main() {
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vNdc = corner * 2.0 - 1.0;
    gl_Position = vec4(vNdc, 1.0, 1.0);
}
)";

const char* kSkyFragment = R"(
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

}  // namespace

SceneDrawer::SceneDrawer(GlslDialect dialect)
    : instanceBuffer_([] {
          GLuint b = 0;
          glGenBuffers(1, &b);
          return b;
      }()),
      meshes_(instanceBuffer_),
      meshProgram_(dialect, "mesh", kMeshVertex, kMeshFragment),
      skyProgram_(dialect, "sky", kSkyVertex, kSkyFragment) {
    meshUniforms_ = {meshProgram_.Uniform("uViewProjection"), meshProgram_.Uniform("uLightDirection"),
                     meshProgram_.Uniform("uAmbient")};
    skyUniforms_ = {skyProgram_.Uniform("uInverseViewProjection"),
                    skyProgram_.Uniform("uCameraPosition"),
                    skyProgram_.Uniform("uTop"),
                    skyProgram_.Uniform("uHorizon"),
                    skyProgram_.Uniform("uBottom"),
                    skyProgram_.Uniform("uExponent")};
    glGenVertexArrays(1, &skyVertexArray_);
}

SceneDrawer::~SceneDrawer() {
    glDeleteVertexArrays(1, &skyVertexArray_);
    glDeleteBuffers(1, &instanceBuffer_);
}

void SceneDrawer::Draw(const DrawList& list) {
    const glm::vec4& clear = list.clearColor;
    glClearColor(clear.r, clear.g, clear.b, 1.0f);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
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

    const glm::mat4 viewProjection = list.projection * list.view;
    meshProgram_.Use();
    glUniformMatrix4fv(meshUniforms_.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniform3fv(meshUniforms_.lightDirection, 1, glm::value_ptr(list.lightDirection));
    glUniform3fv(meshUniforms_.ambient, 1, glm::value_ptr(list.ambient));
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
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
            DrawSky(list);
            meshProgram_.Use();
        } else {
            DrawMeshes(batch);
        }
    }
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glDisable(GL_DEPTH_TEST);
}

void SceneDrawer::DrawMeshes(const DrawBatch& batch) {
    meshes_.PointInstances(batch.mesh, batch.first * sizeof(MeshInstance));
    glDrawElementsInstanced(GL_TRIANGLES, meshes_.mesh(batch.mesh).indexCount, GL_UNSIGNED_INT, nullptr,
                            static_cast<GLsizei>(batch.count));
}

void SceneDrawer::DrawSky(const DrawList& list) {
    skyProgram_.Use();
    glUniformMatrix4fv(skyUniforms_.inverseViewProjection, 1, GL_FALSE,
                       glm::value_ptr(glm::inverse(list.projection * list.view)));
    glUniform3fv(skyUniforms_.cameraPosition, 1, glm::value_ptr(list.cameraPosition));
    glUniform4fv(skyUniforms_.top, 1, glm::value_ptr(list.sky.top));
    glUniform4fv(skyUniforms_.horizon, 1, glm::value_ptr(list.sky.horizon));
    glUniform4fv(skyUniforms_.bottom, 1, glm::value_ptr(list.sky.bottom));
    glUniform1f(skyUniforms_.exponent, list.sky.exponent);
    glDisable(GL_BLEND);
    glBindVertexArray(skyVertexArray_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glEnable(GL_BLEND);
}

}  // namespace engine::platform

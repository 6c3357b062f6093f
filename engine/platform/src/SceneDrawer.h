#pragma once

#include <epoxy/gl.h>

#include <glm/glm.hpp>
#include <set>
#include <string>
#include <vector>

#include "MeshInstance.h"
#include "MeshLibrary.h"
#include "ShaderProgram.h"

namespace engine {
class Engine;
class MeshDrawer;
class Material;
class SceneLook;
}  // namespace engine

namespace engine::platform {

// The 3D part of a frame: the sky gradient behind everything, then every collected mesh
// drawer, one instanced draw per mesh (the material's colour and lighting travel with each
// instance, so different materials on one mesh still share the draw), and one more for the
// see-through boxes that stand in for meshes the library lacks.
class SceneDrawer {
public:
    explicit SceneDrawer(Engine& engine);
    SceneDrawer(const SceneDrawer&) = delete;
    SceneDrawer& operator=(const SceneDrawer&) = delete;
    ~SceneDrawer();

    void Clear();
    void Add(const MeshDrawer& drawer);
    // With no camera only the background is drawn.
    void Draw(const glm::mat4* view, const glm::mat4& projection, const glm::vec3& cameraPosition,
              const glm::vec4& clearColor, const Material* skybox);

private:
    void DrawSky(const glm::mat4& viewProjection, const glm::vec3& cameraPosition, const Material& skybox);
    void DrawMeshes(const glm::mat4& viewProjection);
    // After every mesh's own slot: boxes standing in for meshes the library lacks.
    int standInSlot() const { return meshes_.count(); }

    Engine* engine_;
    SceneLook* look_;
    GLuint instanceBuffer_ = 0;
    std::size_t instanceCapacity_ = 0;
    GLuint skyVertexArray_ = 0;
    MeshLibrary meshes_;
    int cube_ = 0;
    ShaderProgram meshProgram_;
    ShaderProgram skyProgram_;
    struct {
        GLint viewProjection, lightDirection, ambient;
    } meshUniforms_;
    struct {
        GLint inverseViewProjection, cameraPosition, top, horizon, bottom, exponent;
    } skyUniforms_;
    std::vector<std::vector<MeshInstance>> byMesh_;
    std::vector<MeshInstance> upload_;
    std::set<std::string, std::less<>> warnedMeshes_;
};

}  // namespace engine::platform

#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <set>
#include <string>
#include <vector>

#include "engine/render/DrawList.h"

namespace engine {

class Engine;
class MeshDrawer;
class MeshRegistry;
class SceneObject;

// The renderer's front end: turns the loaded scene into a frame's draw list.
//
// One walk down the active hierarchy computes each object's world matrix from its parent's on
// the way down (never from the root per drawer) and gathers the mesh drawers and the UI
// elements of active canvases; inactive branches are not entered. Meshes whose box lies wholly
// outside the main camera's view are culled. Each kept mesh gets a sort key (pass, mesh,
// depth): opaque ones group by mesh and run front to back inside each group, so one draw call
// serves every copy of a mesh whatever its material; see-through ones run back to front.
// Every buffer keeps its capacity, so a steady scene builds its list without allocating.
class DrawListBuilder {
public:
    DrawListBuilder(Engine& engine, const MeshRegistry& meshes);

    void Build(glm::ivec2 viewportSize, DrawList& out);

private:
    struct Item {
        std::uint64_t key;
        std::uint32_t instance;
        int mesh;
    };

    void SetUpView(glm::ivec2 viewportSize, DrawList& out);
    void Visit(const SceneObject& object, const glm::mat4& parentWorld, int canvasOrder, bool inCanvas,
               DrawList& out);
    void AddMesh(const MeshDrawer& drawer, const glm::mat4& world, DrawList& out);
    int Resolve(const MeshDrawer& drawer);
    bool Visible(const glm::vec3& center, const glm::vec3& extents) const;

    Engine* engine_;
    const MeshRegistry* meshes_;
    glm::vec4 planes_[6];
    glm::vec3 eye_{0.0f};
    glm::vec3 forward_{0.0f, 0.0f, 1.0f};
    std::vector<Item> items_;
    std::vector<MeshInstance> unsorted_;
    std::set<std::string, std::less<>> warnedMeshes_;
};

}  // namespace engine

#pragma once

#include <vector>

#include "GlApi.h"
#include "engine/render/MeshData.h"

namespace engine::platform {

// The meshes on the GPU, by the ids the mesh registry gives them. Every mesh's vertex array
// also reads the per-instance attributes (locations 2..7) from one shared instance buffer, at
// an offset the drawer points before each draw.
class MeshLibrary {
public:
    struct Mesh {
        GLuint vertexArray = 0;
        GLuint vertexBuffer = 0;
        GLuint indexBuffer = 0;
        GLsizei indexCount = 0;
    };

    explicit MeshLibrary(GLuint instanceBuffer);
    MeshLibrary(const MeshLibrary&) = delete;
    MeshLibrary& operator=(const MeshLibrary&) = delete;
    ~MeshLibrary();

    // Ids come in order from 0.
    void Add(int id, const MeshData& data);
    const Mesh& mesh(int index) const { return meshes_[static_cast<std::size_t>(index)]; }
    int count() const { return static_cast<int>(meshes_.size()); }

    // Points the instance attributes of `mesh` at `byteOffset` in the instance buffer.
    void PointInstances(int index, std::size_t byteOffset) const;

private:
    GLuint instanceBuffer_;
    std::vector<Mesh> meshes_;
};

}  // namespace engine::platform

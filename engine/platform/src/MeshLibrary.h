#pragma once

#include <epoxy/gl.h>

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/platform/MeshData.h"

namespace engine::platform {

// The meshes on the GPU, by the names mesh drawers use. Every mesh's vertex array also reads
// the per-instance attributes (locations 2..7) from one shared instance buffer, at an offset
// the drawer points before each draw.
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

    // The cube, the plane and the ten digits.
    void LoadBuiltIn(const std::string& digitFont);
    int Add(const std::string& name, const MeshData& data);
    // -1 when no mesh has that name.
    int Find(const std::string& name) const;
    const Mesh& mesh(int index) const { return meshes_[static_cast<std::size_t>(index)]; }
    int count() const { return static_cast<int>(meshes_.size()); }

    // Points the instance attributes of `mesh` at `byteOffset` in the instance buffer.
    void PointInstances(int index, std::size_t byteOffset) const;

private:
    GLuint instanceBuffer_;
    std::vector<Mesh> meshes_;
    std::unordered_map<std::string, int> byName_;
};

}  // namespace engine::platform

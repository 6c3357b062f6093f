#pragma once

#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/render/MeshData.h"

namespace tools {

// Writes meshes made in engine axes (x right, y up, z forward, as the game reads them) into a
// binary glTF 2.0 file, one node per mesh, each with a material of its base colour. glTF's
// axes turn the other way round (right-handed), so x is mirrored and every triangle's winding
// reversed on the way out; the engine's loader undoes both on the way in.
class ModelWriter {
public:
    void AddMesh(const std::string& name, const engine::MeshData& mesh, const glm::vec4& baseColor);
    // Raises std::runtime_error naming the file when it cannot be written.
    void Write(const std::string& file) const;

private:
    struct Entry {
        std::string name;
        engine::MeshData mesh;
        glm::vec4 color;
    };
    std::vector<Entry> entries_;
};

}  // namespace tools

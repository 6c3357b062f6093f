#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

namespace engine::platform {

struct MeshVertex {
    glm::vec3 position{0.0f};
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
};

// Triangles in engine axes (x right, y up, z forward). Every triangle (a, b, c) is wound so
// that cross(b - a, c - a) points out of the body, which makes a closed body's edges pair up
// in opposite directions.
struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;

    std::size_t triangleCount() const { return indices.size() / 3; }
    void AddTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        indices.insert(indices.end(), {a, b, c});
    }
    std::uint32_t AddVertex(const glm::vec3& position, const glm::vec3& normal) {
        vertices.push_back({position, normal});
        return static_cast<std::uint32_t>(vertices.size() - 1);
    }
};

}  // namespace engine::platform

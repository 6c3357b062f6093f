#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "engine/physics/Bounds.h"

namespace engine {

struct MeshVertex {
    glm::vec3 position{0.0f};
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    glm::vec2 uv{0.0f};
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
    std::uint32_t AddVertex(const glm::vec3& position, const glm::vec3& normal, const glm::vec2& uv = {}) {
        vertices.push_back({position, normal, uv});
        return static_cast<std::uint32_t>(vertices.size() - 1);
    }
    // The box around every vertex; an empty mesh has an empty box at the origin.
    Bounds bounds() const {
        if (vertices.empty()) return {};
        Bounds b{vertices[0].position, vertices[0].position};
        for (const MeshVertex& v : vertices) {
            b.min = glm::min(b.min, v.position);
            b.max = glm::max(b.max, v.position);
        }
        return b;
    }
};

}  // namespace engine

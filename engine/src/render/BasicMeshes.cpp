/*
 * Builds a cube of side 1 and a flat square plane of side 10, both centred on the origin. The
 * squares share no vertices, so each face keeps its own flat normal and spans the whole 0..1
 * texture range.
 */
#include "engine/render/BasicMeshes.h"

namespace engine {

namespace {

// A square of side `size` around `center` facing `normal`; cross(u, v) must equal the normal.
void AddSquare(MeshData& mesh, glm::vec3 center, glm::vec3 normal, glm::vec3 u, glm::vec3 v, float size) {
    const float h = size * 0.5f;
    const auto a = mesh.AddVertex(center + (-u - v) * h, normal, {0, 0});
    const auto b = mesh.AddVertex(center + (u - v) * h, normal, {1, 0});
    const auto c = mesh.AddVertex(center + (u + v) * h, normal, {1, 1});
    const auto d = mesh.AddVertex(center + (-u + v) * h, normal, {0, 1});
    // Both triangles wind about cross(u, v), so they face along the normal; swapping two indices
    // would turn one over.
    mesh.AddTriangle(a, b, c);
    mesh.AddTriangle(a, c, d);
}

}  // namespace

MeshData BasicMeshes::Cube() {
    const glm::vec3 x{1, 0, 0}, y{0, 1, 0}, z{0, 0, 1};
    MeshData mesh;
    AddSquare(mesh, x * 0.5f, x, y, z, 1.0f);
    AddSquare(mesh, -x * 0.5f, -x, z, y, 1.0f);
    AddSquare(mesh, y * 0.5f, y, z, x, 1.0f);
    AddSquare(mesh, -y * 0.5f, -y, x, z, 1.0f);
    AddSquare(mesh, z * 0.5f, z, x, y, 1.0f);
    AddSquare(mesh, -z * 0.5f, -z, y, x, 1.0f);
    return mesh;
}

MeshData BasicMeshes::Plane() {
    MeshData mesh;
    // cross(z, x) is +y, so the plane faces up.
    AddSquare(mesh, glm::vec3(0.0f), {0, 1, 0}, {0, 0, 1}, {1, 0, 0}, 10.0f);
    return mesh;
}

}  // namespace engine

/*
 * Uploads meshes into GPU vertex arrays and aims their per-instance attributes at a range of one
 * shared instance buffer. Add builds a vertex array with its own vertex and index buffers and
 * appends it, so a mesh's id is its position in the list. Before a draw, PointInstances binds that
 * array and moves its instance attributes to the first instance wanted. The instance buffer is
 * passed in and stays the caller's: the destructor deletes just what Add made.
 */
#include "MeshLibrary.h"

#include <cstddef>
#include <cstdint>

#include <cassert>

#include "engine/render/DrawList.h"

namespace engine::platform {

namespace {

const void* Offset(std::size_t bytes) {
    return reinterpret_cast<const void*>(static_cast<std::uintptr_t>(bytes));
}

}  // namespace

MeshLibrary::MeshLibrary(GLuint instanceBuffer) : instanceBuffer_(instanceBuffer) {}

MeshLibrary::~MeshLibrary() {
    for (const Mesh& m : meshes_) {
        glDeleteVertexArrays(1, &m.vertexArray);
        glDeleteBuffers(1, &m.vertexBuffer);
        glDeleteBuffers(1, &m.indexBuffer);
    }
}

void MeshLibrary::Add(int id, const MeshData& data) {
    assert(id == count());
    (void)id;
    Mesh m;
    m.indexCount = static_cast<GLsizei>(data.indices.size());
    glGenVertexArrays(1, &m.vertexArray);
    glGenBuffers(1, &m.vertexBuffer);
    glGenBuffers(1, &m.indexBuffer);
    glBindVertexArray(m.vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, m.vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                 data.vertices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          Offset(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), Offset(offsetof(MeshVertex, normal)));
    glEnableVertexAttribArray(8);
    glVertexAttribPointer(8, 2, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), Offset(offsetof(MeshVertex, uv)));
    // The vertex array records this binding, so it must be bound here for draws to find the
    // indices.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint32_t)), data.indices.data(),
                 GL_STATIC_DRAW);
    // A divisor of 1 advances these once per instance instead of once per vertex.
    for (GLuint location = 2; location <= 7; ++location) {
        glEnableVertexAttribArray(location);
        glVertexAttribDivisor(location, 1);
    }
    meshes_.push_back(m);
    PointInstances(count() - 1, 0);
    glBindVertexArray(0);
}

void MeshLibrary::PointInstances(int index, std::size_t byteOffset) const {
    glBindVertexArray(mesh(index).vertexArray);
    // glVertexAttribPointer captures the buffer bound at the time of the call, so this bind has to
    // come first.
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    constexpr GLsizei stride = sizeof(MeshInstance);
    // A mat4 attribute takes four locations, one a column: column 2 goes to location 4, 32 bytes
    // into the matrix.
    for (GLuint column = 0; column < 4; ++column)
        glVertexAttribPointer(
            2 + column, 4, GL_FLOAT, GL_FALSE, stride,
            Offset(byteOffset + offsetof(MeshInstance, model) + column * sizeof(glm::vec4)));
    glVertexAttribPointer(6, 4, GL_FLOAT, GL_FALSE, stride,
                          Offset(byteOffset + offsetof(MeshInstance, color)));
    glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, stride,
                          Offset(byteOffset + offsetof(MeshInstance, emissionAndLit)));
}

}  // namespace engine::platform

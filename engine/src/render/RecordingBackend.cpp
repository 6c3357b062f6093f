#include "engine/render/RecordingBackend.h"

#include <cassert>

namespace engine {

void RecordingBackend::AddMesh(int id, const MeshData& mesh) {
    assert(static_cast<std::size_t>(id) == triangles_.size());
    (void)id;
    triangles_.push_back(mesh.triangleCount());
}

void RecordingBackend::AddTexture(int id, const TextureData& texture) {
    assert(static_cast<std::size_t>(id) == textures_.size());
    (void)id;
    textures_.push_back(texture);
}

void RecordingBackend::Draw(const DrawList& list) {
    last_ = list;
    ++frames_;
}

}  // namespace engine

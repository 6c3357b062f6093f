#pragma once

#include <string>
#include <vector>

#include "engine/render/RenderBackend.h"

namespace engine {

// Keeps what it is asked to draw and draws nothing, so tests can check a frame without a
// display: which meshes, in which pass and order, with what per-instance values.
class RecordingBackend : public RenderBackend {
public:
    void AddMesh(int id, const MeshData& mesh) override;
    void AddTexture(int id, const TextureData& texture) override;
    void Draw(const DrawList& list) override;

    const DrawList& lastFrame() const { return last_; }
    int frames() const { return frames_; }
    // The triangles of a mesh as it was added.
    std::size_t triangles(int id) const { return triangles_.at(static_cast<std::size_t>(id)); }
    // A picture as it was added.
    const TextureData& texture(int id) const { return textures_.at(static_cast<std::size_t>(id)); }

private:
    DrawList last_;
    int frames_ = 0;
    std::vector<std::size_t> triangles_;
    std::vector<TextureData> textures_;
};

}  // namespace engine

#pragma once

#include "engine/render/DrawList.h"
#include "engine/render/MeshData.h"
#include "engine/render/ModelData.h"

namespace engine {

// What draws a frame's draw list: GL 3.3 or GLES 3.0 in a window or a browser, or a recorder in
// tests. A back end knows meshes and pictures by the ids the mesh registry gives them, and nothing of the
// game: no scene objects, no resource names, no shader names.
class RenderBackend {
public:
    RenderBackend() = default;
    RenderBackend(const RenderBackend&) = delete;
    RenderBackend& operator=(const RenderBackend&) = delete;
    virtual ~RenderBackend() = default;

    // Ids are handed out from 0 upwards, each once.
    virtual void AddMesh(int id, const MeshData& mesh) = 0;
    virtual void AddTexture(int id, const TextureData& texture) = 0;
    virtual void Draw(const DrawList& list) = 0;
};

}  // namespace engine

#include "engine/render/MeshRegistry.h"

#include "engine/render/BasicMeshes.h"
#include "engine/render/RenderBackend.h"

namespace engine {

MeshRegistry::MeshRegistry(RenderBackend& backend) : backend_(&backend) {
    cube_ = Add("cube", BasicMeshes::Cube());
    Add("plane", BasicMeshes::Plane());
}

int MeshRegistry::Add(std::string_view name, const MeshData& mesh) {
    if (const int known = Find(name); known >= 0) return known;
    const int id = count();
    backend_->AddMesh(id, mesh);
    names_.emplace_back(name);
    bounds_.push_back(mesh.bounds());
    byName_.emplace(std::string(name), id);
    return id;
}

int MeshRegistry::Find(std::string_view name) const {
    const auto it = byName_.find(name);
    return it == byName_.end() ? -1 : it->second;
}

}  // namespace engine

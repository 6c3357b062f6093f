/*
 * Gives meshes, textures, models and programs integer ids by name, and passes mesh, texture and
 * program data to the render backend under the same ids. Each kind has its own count, and adding a
 * known name returns its earlier result without looking at the new data. AddModel builds on Add
 * and AddTexture and keeps the model's parts with a box around them.
 */
#include "engine/render/MeshRegistry.h"

#include <algorithm>
#include <atomic>

#include "engine/render/BasicMeshes.h"
#include "engine/render/RenderBackend.h"

namespace engine {

namespace {
// Atomic, so registries made on different threads still get different serials; the first is 1.
std::atomic<std::uint64_t> lastSerial{0};
}  // namespace

MeshRegistry::MeshRegistry(RenderBackend& backend) : backend_(&backend), serial_(++lastSerial) {
    cube_ = Add("cube", BasicMeshes::Cube());
    Add("plane", BasicMeshes::Plane());
}

int MeshRegistry::Lookup(const NameMap& map, std::string_view name) {
    const auto it = map.find(name);
    return it == map.end() ? -1 : it->second;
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
    return Lookup(byName_, name);
}

int MeshRegistry::AddTexture(std::string_view name, const TextureData& texture) {
    if (const int known = FindTexture(name); known >= 0) return known;
    const int id = static_cast<int>(textureSizes_.size());
    backend_->AddTexture(id, texture);
    textureSizes_.push_back({texture.width, texture.height});
    textures_.emplace(std::string(name), id);
    return id;
}

int MeshRegistry::FindTexture(std::string_view name) const {
    return Lookup(textures_, name);
}

int MeshRegistry::AddModel(std::string_view name, const ModelData& model) {
    if (const int known = FindModel(name); known >= 0) return known;
    // Names are built from the model's: "ship" with a mesh "hull" and one picture gives
    // "ship/hull" and "ship#0".
    const std::string prefix(name);
    std::vector<int> meshIds;
    for (std::size_t i = 0; i < model.meshes.size(); ++i)
        meshIds.push_back(Add(prefix + "/" + model.meshNames[i], model.meshes[i]));
    std::vector<int> textureIds;
    for (std::size_t i = 0; i < model.textures.size(); ++i)
        textureIds.push_back(AddTexture(prefix + "#" + std::to_string(i), model.textures[i]));
    std::vector<Part> parts;
    // An inside-out box: the first part's corners replace both ends, and a model without parts
    // gets the default box instead.
    Bounds box{glm::vec3(1e30f), glm::vec3(-1e30f)};
    for (const ModelPart& p : model.parts) {
        const auto mesh = static_cast<std::size_t>(
            std::find(model.meshNames.begin(), model.meshNames.end(), p.mesh) - model.meshNames.begin());
        // An unknown mesh name makes find return the end, an index past the last mesh, and the
        // part is left out.
        if (mesh >= meshIds.size()) continue;
        const int texture = p.texture >= 0 ? textureIds[static_cast<std::size_t>(p.texture)] : -1;
        parts.push_back({meshIds[mesh], texture, p.transform, p.baseColor});
        const Bounds b = bounds(meshIds[mesh]).Transformed(p.transform);
        box.min = glm::min(box.min, b.min);
        box.max = glm::max(box.max, b.max);
    }
    if (parts.empty()) box = {};
    const int id = static_cast<int>(models_.size());
    models_.push_back(std::move(parts));
    modelBounds_.push_back(box);
    modelsByName_.emplace(prefix, id);
    return id;
}

int MeshRegistry::AddProgram(std::string_view name, const ProgramSource& program, std::string& error) {
    bool known = false;
    if (const int id = FindProgram(name, known); known) return id;
    const int id = programCount_++;
    error = backend_->AddProgram(id, program);
    // A failure is stored as -1, so the same name is not built again; on such a later call error
    // is left as the caller passed it.
    programs_.emplace(std::string(name), error.empty() ? id : -1);
    return error.empty() ? id : -1;
}

int MeshRegistry::FindProgram(std::string_view name, bool& known) const {
    const auto it = programs_.find(name);
    // known tells a program that failed from one that was never added, as both give -1.
    known = it != programs_.end();
    return known ? it->second : -1;
}

int MeshRegistry::FindModel(std::string_view name) const {
    return Lookup(modelsByName_, name);
}

}  // namespace engine

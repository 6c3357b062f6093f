#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/physics/Bounds.h"
#include "engine/render/MeshData.h"

namespace engine {

class RenderBackend;

// The meshes a frame can draw, by the names mesh drawers use, each with the id its back end
// knows it by and the box around its vertices (what culling tests). The cube and the plane
// are always there; the renderer adds the rest as it loads them.
class MeshRegistry {
public:
    explicit MeshRegistry(RenderBackend& backend);

    // A second mesh of a known name replaces nothing and returns the first one's id.
    int Add(std::string_view name, const MeshData& mesh);
    // -1 when no mesh has that name.
    int Find(std::string_view name) const;
    const Bounds& bounds(int id) const { return bounds_[static_cast<std::size_t>(id)]; }
    const std::string& name(int id) const { return names_[static_cast<std::size_t>(id)]; }
    int count() const { return static_cast<int>(names_.size()); }
    int cube() const { return cube_; }

private:
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    RenderBackend* backend_;
    std::vector<std::string> names_;
    std::vector<Bounds> bounds_;
    std::unordered_map<std::string, int, Hash, std::equal_to<>> byName_;
    int cube_ = -1;
};

}  // namespace engine

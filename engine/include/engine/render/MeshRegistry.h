#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/physics/Bounds.h"
#include "engine/render/MeshData.h"
#include "engine/render/ModelData.h"
#include "engine/render/RenderBackend.h"

namespace engine {

// What a frame can draw, by the names the scene uses: meshes (each with the id its back end
// knows it by and the box around its vertices, which culling tests), pictures, and models made
// of meshes and pictures. The cube and the plane are always there; the renderer adds the rest
// as it loads them. Names are resolved when something is first drawn, never each frame.
class MeshRegistry {
public:
    // One piece of a registered model.
    struct Part {
        int mesh = -1;
        int texture = -1;
        glm::mat4 transform{1.0f};
        glm::vec4 color{1.0f};
    };

    explicit MeshRegistry(RenderBackend& backend);

    // A second mesh of a known name replaces nothing and returns the first one's id.
    int Add(std::string_view name, const MeshData& mesh);
    // -1 when no mesh has that name.
    int Find(std::string_view name) const;
    const Bounds& bounds(int id) const { return bounds_[static_cast<std::size_t>(id)]; }
    const std::string& name(int id) const { return names_[static_cast<std::size_t>(id)]; }
    int count() const { return static_cast<int>(names_.size()); }
    int cube() const { return cube_; }
    // Different for every registry the process makes, never 0: what caches of ids keep, as a
    // registry made later at the same address must not pass for the one they came from.
    std::uint64_t serial() const { return serial_; }

    // Pictures, the same way.
    int AddTexture(std::string_view name, const TextureData& texture);
    int FindTexture(std::string_view name) const;
    glm::ivec2 textureSize(int id) const { return textureSizes_[static_cast<std::size_t>(id)]; }

    // A model's meshes become "name/mesh", its pictures "name#index".
    int AddModel(std::string_view name, const ModelData& model);
    int FindModel(std::string_view name) const;
    const std::vector<Part>& parts(int model) const { return models_[static_cast<std::size_t>(model)]; }
    // The box around every part of a model, in the model's space.
    const Bounds& modelBounds(int model) const { return modelBounds_[static_cast<std::size_t>(model)]; }

    // One of the game's programs, by its shader's name: its id, or -1 (and the back end's
    // reason in `error`) when the back end cannot make it. Either is kept: a program is made
    // once, however often it is asked for.
    int AddProgram(std::string_view name, const ProgramSource& program, std::string& error);
    // Notes a program that was never given to the back end (its file cannot be read) as one
    // that cannot be made.
    void RefuseProgram(std::string_view name) { programs_.emplace(std::string(name), -1); }
    // Its id or -1 as AddProgram gave it; `known` tells whether it was ever added.
    int FindProgram(std::string_view name, bool& known) const;

private:
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    using NameMap = std::unordered_map<std::string, int, Hash, std::equal_to<>>;
    static int Lookup(const NameMap& map, std::string_view name);

    RenderBackend* backend_;
    std::uint64_t serial_;
    std::vector<std::string> names_;
    std::vector<Bounds> bounds_;
    NameMap byName_;
    int cube_ = -1;
    std::vector<glm::ivec2> textureSizes_;
    NameMap textures_;
    std::vector<std::vector<Part>> models_;
    std::vector<Bounds> modelBounds_;
    NameMap modelsByName_;
    int programCount_ = 0;
    NameMap programs_;
};

}  // namespace engine

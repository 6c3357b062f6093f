#pragma once

#include <vector>

#include "GlApi.h"
#include "engine/render/ModelData.h"

namespace engine::platform {

// The pictures on the GPU, by the ids the registry gives them.
class TextureLibrary {
public:
    TextureLibrary() = default;
    TextureLibrary(const TextureLibrary&) = delete;
    TextureLibrary& operator=(const TextureLibrary&) = delete;
    ~TextureLibrary();

    // Ids come in order from 0.
    void Add(int id, const TextureData& texture);
    // Binds the texture to a unit; -1 or an unknown id binds nothing there.
    void Bind(int id, int unit) const;

private:
    std::vector<GLuint> textures_;
};

}  // namespace engine::platform

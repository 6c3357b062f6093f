#pragma once

#include <glm/glm.hpp>
#include <string>

#include "engine/DataAsset.h"

namespace engine {

// A picture for UI images: a rectangle of a texture file, in the texture's pixels.
//   {"type": "Sprite", "fields": {"texture": "Textures/ui", "rect": [0, 0, 300, 100]}}
class Sprite : public DataAsset {
public:
    std::string texture;
    // x, y, width, height.
    glm::vec4 rect{0.0f, 0.0f, 100.0f, 100.0f};

    glm::vec2 size() const { return {rect.z, rect.w}; }

    // Its texture file is there and decodes (the window would draw without it).
    void Validate(ReadContext& context) const override;
};

}  // namespace engine

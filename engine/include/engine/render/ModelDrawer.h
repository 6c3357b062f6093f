#pragma once

#include <glm/glm.hpp>
#include <string>

#include "engine/Component.h"
#include "engine/render/ResolvedResource.h"

namespace engine {

// Draws a model file: every mesh of a glTF 2.0 model (`model`, a resource path without its
// extension, found as .glb or .gltf under the resource roots, e.g. "Models/Coin") where the
// model's node hierarchy puts it under this object, each with its material's base colour and
// texture times `color`. A part whose colour has alpha below 1 is drawn see-through.
//   {"type": "ModelDrawer", "fields": {"model": "Models/Coin", "color": [1, 1, 1, 1]}}
// A model that cannot be found or read is drawn as nothing, with one warning naming the file.
class ModelDrawer : public Component {
public:
    std::string model;
    glm::vec4 color{1.0f};

private:
    friend class DrawListBuilder;
    // The renderer's id for `model`, and the world box around every part last found for it:
    // a model wholly out of view is dropped with one test.
    mutable ResolvedResource resolved_;
    mutable KeptWorldBox box_;
};

}  // namespace engine

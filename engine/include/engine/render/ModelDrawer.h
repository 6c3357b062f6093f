#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <string>

#include "engine/Component.h"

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
    // The renderer's id for `model`, kept with the name and registry it was found for.
    struct ResolvedModel {
        // Room for the name made with the drawer, so that its first draw (a drawer switched on
        // in the middle of play) copies the name without allocating.
        ResolvedModel() { name.reserve(64); }
        std::uint64_t registry = 0;  // the registry's serial
        std::string name;
        int id = -1;
        // The world box around every part, kept while the object's world stamp and the model
        // stay: a model wholly out of view is dropped with one test.
        std::uint64_t boxStamp = ~std::uint64_t{0};
        int boxModel = -1;
        glm::vec3 center{0.0f}, extents{0.0f};
    };
    mutable ResolvedModel resolved_;
};

}  // namespace engine

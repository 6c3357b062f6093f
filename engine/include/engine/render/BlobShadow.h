#pragma once

#include "engine/Component.h"

namespace engine {

// A soft dark disc on the ground under its object: the shadow of a character. A shadow map
// would cost a second pass over every body and a full-size depth fill, which software GL
// cannot spare; a disc per character costs one quad.
//   {"type": "BlobShadow", "fields": {"radius": 0.6, "opacity": 0.45, "groundHeight": 0}}
class BlobShadow : public Component {
public:
    float radius = 0.6f;
    float opacity = 0.45f;
    // The height of the ground the disc lies on, in world units.
    float groundHeight = 0.0f;
};

}  // namespace engine

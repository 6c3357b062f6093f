#pragma once

#include <glm/glm.hpp>

#include "engine/physics/Collider.h"

namespace engine {

// A box in the object's local space (before its scale), resizable at any time: the contact
// system reads centre and size on every physics tick.
class BoxCollider : public Collider {
public:
    glm::vec3 center{0.0f};
    glm::vec3 size{1.0f};

    Bounds localBounds() const { return Bounds::FromCenterSize(center, size); }
    // The box carried into world space by the object's transform; a rotated box is widened to
    // the axis-aligned box around its corners.
    Bounds worldBounds() const override;
};

}  // namespace engine

#pragma once

#include <cstdint>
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
    // the axis-aligned box around its corners. Kept until the object moves or the box changes,
    // so a track full of standing gates costs the contact check almost nothing.
    Bounds worldBounds() const override;

private:
    mutable Bounds world_;
    mutable glm::vec3 keptCenter_{0.0f};
    mutable glm::vec3 keptSize_{0.0f};
    mutable std::uint64_t keptStamp_ = 0;
    mutable bool kept_ = false;
};

}  // namespace engine

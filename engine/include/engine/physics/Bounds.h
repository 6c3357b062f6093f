#pragma once

#include <glm/glm.hpp>

namespace engine {

// An axis-aligned box in one space (local or world), as its two extreme corners.
struct Bounds {
    glm::vec3 min{0.0f};
    glm::vec3 max{0.0f};

    static Bounds FromCenterSize(const glm::vec3& center, const glm::vec3& size);

    glm::vec3 center() const { return (min + max) * 0.5f; }
    glm::vec3 size() const { return max - min; }
    glm::vec3 extents() const { return (max - min) * 0.5f; }

    // Boxes that only touch along a face do not overlap: neighbouring tiles of a track must not
    // report contacts with each other.
    bool Overlaps(const Bounds& other) const;
    bool Contains(const glm::vec3& point) const;

    // The axis-aligned box around the eight corners of this box carried through `transform`.
    // A rotated box grows to hold its corners, so contacts of turned boxes are approximate.
    Bounds Transformed(const glm::mat4& transform) const;
};

}  // namespace engine

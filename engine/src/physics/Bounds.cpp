/*
 * Axis-aligned box tests, and the box that encloses a transformed one.
 */
#include "engine/physics/Bounds.h"

#include <limits>

namespace engine {

Bounds Bounds::FromCenterSize(const glm::vec3& center, const glm::vec3& size) {
    // A negative size would otherwise put min above max.
    const glm::vec3 half = glm::abs(size) * 0.5f;
    return {center - half, center + half};
}

bool Bounds::Overlaps(const Bounds& other) const {
    // Strict comparisons: boxes that only share a face do not overlap, though Contains counts
    // points on the faces.
    return min.x < other.max.x && other.min.x < max.x && min.y < other.max.y && other.min.y < max.y &&
           min.z < other.max.z && other.min.z < max.z;
}

bool Bounds::Contains(const glm::vec3& point) const {
    return glm::all(glm::greaterThanEqual(point, min)) && glm::all(glm::lessThanEqual(point, max));
}

Bounds Bounds::Transformed(const glm::mat4& transform) const {
    // Starts inside out, so the first corner replaces both ends.
    Bounds result{glm::vec3(std::numeric_limits<float>::max()),
                  glm::vec3(std::numeric_limits<float>::lowest())};
    for (int corner = 0; corner < 8; ++corner) {
        // The bits of corner pick the sides: 5 is binary 101, so max x, min y, max z.
        const glm::vec3 local((corner & 1) ? max.x : min.x, (corner & 2) ? max.y : min.y,
                              (corner & 4) ? max.z : min.z);
        const glm::vec3 world = glm::vec3(transform * glm::vec4(local, 1.0f));
        result.min = glm::min(result.min, world);
        result.max = glm::max(result.max, world);
    }
    return result;
}

}  // namespace engine

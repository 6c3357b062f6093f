#pragma once

#include <glm/glm.hpp>

namespace engine {

// A rectangle in canvas pixels: x grows to the right, y upwards, from the canvas's lower left.
struct PixelRect {
    glm::vec2 min{0.0f};
    glm::vec2 size{0.0f};

    glm::vec2 max() const { return min + size; }
    glm::vec2 center() const { return min + size * 0.5f; }
    // The point at `normalized` (0..1 on each axis) of the rectangle.
    glm::vec2 PointAt(const glm::vec2& normalized) const { return min + size * normalized; }
    bool Contains(const glm::vec2& point) const {
        return point.x >= min.x && point.y >= min.y && point.x <= min.x + size.x && point.y <= min.y + size.y;
    }
};

}  // namespace engine

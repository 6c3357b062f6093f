#pragma once

#include <glm/glm.hpp>

#include "engine/Component.h"
#include "engine/ui/PixelRect.h"

namespace engine {

// The layout rectangle of a UI element, placed inside its parent's rectangle (the parent's
// UI rectangle, else the canvas, else the screen).
//
// The anchors are the points of the parent rectangle (0..1 on each axis) the element's edges
// hang from; where both anchors meet in one point, `relativeSize` is the element's size, and where
// they are apart it is what the element adds to the anchors' span. `anchorOffset` moves
// the pivot from the point between the anchors that the pivot names.
//
// The rectangle decides where the element is: the UI layout keeps the object's local x and y
// at its pivot point, relative to the parent's pivot point, so code moves a UI element through
// `anchorOffset`, not its transform. Rotation and scale of the transform are left alone.
class UIRect : public Component {
public:
    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 pivot{0.5f};
    glm::vec2 anchorOffset{0.0f};
    glm::vec2 relativeSize{100.0f};

    // In the parent's rectangle space: canvas pixels unless an ancestor is rotated or scaled.
    PixelRect rect() const;
    glm::vec2 size() const { return rect().size; }
    glm::vec2 pivotPoint() const { return rect().PointAt(pivot); }

    // The rectangle this one lays out in, and that rectangle's pivot point.
    static PixelRect ParentRect(const SceneObject& object, glm::vec2* parentPivot = nullptr);

    // Writes the pivot point into the object's local position.
    void ApplyLayout();

protected:
    void OnActivityChanged(bool activeAndEnabled) override;
};

}  // namespace engine

#pragma once

#include <cstddef>
#include <cstdint>
#include <glm/glm.hpp>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PixelRect.h"

namespace engine {

class UILayout;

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

private:
    friend class UILayout;

    // The UI components this rectangle hangs from, found by looking them up once and kept
    // until the hierarchy or the UI components around it change: layout runs twice a frame
    // and must not search components for every element each time.
    struct Frame {
        Handle<Canvas> ownCanvas;     // a canvas on this object covers the screen instead
        Handle<UIRect> parentRect;
        Handle<Canvas> parentCanvas;  // only when the parent has no UI rectangle
    };
    const Frame& Resolve() const;
    bool FrameStillHolds() const;
    PixelRect RectIn(const PixelRect& parent) const;
    // The rectangle and the parent's pivot in one layout pass, each rectangle computed once a
    // pass however many children hang from it.
    PixelRect PlaceInPass(std::uint64_t pass, const PixelRect& screen) const;
    void ApplyInPass(std::uint64_t pass, const PixelRect& screen);
    PixelRect ParentRectInPass(std::uint64_t pass, const PixelRect& screen, glm::vec2& parentPivot) const;

    UILayout* layout_ = nullptr;  // set by the layout when the rectangle first joins; it outlives the scene
    mutable Frame frame_;
    mutable const SceneObject* frameParent_ = nullptr;
    mutable std::size_t frameOwnComponents_ = 0;
    mutable std::size_t frameParentComponents_ = 0;
    mutable std::uint64_t frameVersion_ = 0;
    mutable bool frameKept_ = false;
    mutable std::uint64_t placedPass_ = 0;
    mutable PixelRect placed_;
};

}  // namespace engine

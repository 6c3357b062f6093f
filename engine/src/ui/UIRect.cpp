#include "engine/ui/UIRect.h"

#include "engine/Engine.h"
#include "engine/TypeRegistry.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UILayout.h"

namespace engine {

namespace {

PixelRect ScreenOf(const SceneObject& object) {
    return {glm::vec2(0.0f), object.scene().engine().System<Input>().screenSize()};
}

// A handle that was set and whose target has gone since.
template <class T>
bool Lost(const Handle<T>& handle) {
    // A handle that was never set is not lost, so a frame that found no canvas can still hold.
    return handle.Address() != nullptr && !handle.Valid();
}

}  // namespace

// The kept frame holds while the object hangs under the same parent, neither object gained or
// lost a component, no UI component joined or left the layout, and what was found still exists.
bool UIRect::FrameStillHolds() const {
    if (!frameKept_ || !layout_ || layout_->version() != frameVersion_) return false;
    const SceneObject* parent = object().parent();
    if (parent != frameParent_ || object().components().size() != frameOwnComponents_) return false;
    if (parent && parent->components().size() != frameParentComponents_) return false;
    return !Lost(frame_.ownCanvas) && !Lost(frame_.parentRect) && !Lost(frame_.parentCanvas);
}

const UIRect::Frame& UIRect::Resolve() const {
    if (FrameStillHolds()) return frame_;
    const SceneObject* parent = object().parent();
    frame_ = {object().FindComponent<Canvas>(), nullptr, nullptr};
    if (parent) {
        frame_.parentRect = parent->FindComponent<UIRect>();
        // A UIRect on the parent wins over a Canvas beside it; that rectangle already yields the
        // whole screen when its object has a canvas.
        if (!frame_.parentRect) frame_.parentCanvas = parent->FindComponent<Canvas>();
    }
    frameParent_ = parent;
    frameOwnComponents_ = object().components().size();
    frameParentComponents_ = parent ? parent->components().size() : 0;
    frameVersion_ = layout_ ? layout_->version() : 0;
    // Without a layout there is no version to check against, so the frame is looked up again on
    // each call.
    frameKept_ = layout_ != nullptr;
    return frame_;
}

// Anchors are fractions of the parent, and relativeSize is added to the span between them. In an
// 800 by 600 parent at the origin, with both anchors and the pivot at (0.5, 0.5), relativeSize
// (200, 100) and anchorOffset (10, 0), the span is zero, the pivot lands at (410, 300) and the
// rectangle starts at (310, 250).
PixelRect UIRect::RectIn(const PixelRect& parent) const {
    const glm::vec2 low = parent.PointAt(anchorMin);
    const glm::vec2 high = parent.PointAt(anchorMax);
    const glm::vec2 size = (high - low) + relativeSize;
    const glm::vec2 pivotAt = low + (high - low) * pivot + anchorOffset;
    return {pivotAt - size * pivot, size};
}

PixelRect UIRect::ParentRect(const SceneObject& object, glm::vec2* parentPivot) {
    PixelRect rect;
    glm::vec2 pivot(0.0f);
    const SceneObject* parent = object.parent();
    if (const UIRect* ui = parent ? parent->FindComponent<UIRect>() : nullptr) {
        rect = ui->rect();
        pivot = rect.PointAt(ui->pivot);
    } else if (parent && parent->FindComponent<Canvas>()) {
        rect = ScreenOf(object);
        pivot = rect.center();
    } else {
        // Outside any UI the screen is the parent, counted from the parent object's origin.
        rect = ScreenOf(object);
    }
    if (parentPivot) *parentPivot = pivot;
    return rect;
}

PixelRect UIRect::rect() const {
    const Frame& frame = Resolve();
    if (frame.ownCanvas) return frame.ownCanvas->pixelRect();
    if (frame.parentRect) return RectIn(frame.parentRect->rect());
    return RectIn(ScreenOf(object()));
}

PixelRect UIRect::ParentRectInPass(std::uint64_t pass, const PixelRect& screen, glm::vec2& parentPivot) const {
    const Frame& frame = Resolve();
    if (frame.parentRect) {
        const PixelRect parent = frame.parentRect->PlaceInPass(pass, screen);
        parentPivot = parent.PointAt(frame.parentRect->pivot);
        return parent;
    }
    if (frame.parentCanvas) {
        parentPivot = screen.center();
        return screen;
    }
    parentPivot = glm::vec2(0.0f);
    return screen;
}

PixelRect UIRect::PlaceInPass(std::uint64_t pass, const PixelRect& screen) const {
    // The pass number must differ from the last one used, or the old rectangle is returned even
    // after anchors changed.
    if (placedPass_ == pass) return placed_;
    const Frame& frame = Resolve();
    if (frame.ownCanvas) {
        placed_ = screen;
    } else {
        glm::vec2 parentPivot;
        placed_ = RectIn(ParentRectInPass(pass, screen, parentPivot));
    }
    placedPass_ = pass;
    return placed_;
}

void UIRect::ApplyInPass(std::uint64_t pass, const PixelRect& screen) {
    glm::vec2 parentPivot;
    const PixelRect parent = ParentRectInPass(pass, screen, parentPivot);
    // Placed in the parent rectangle just found (as PlaceInPass would, without finding the
    // frame and the parent again), unless a child placed it earlier in this pass.
    if (placedPass_ != pass) {
        placed_ = frame_.ownCanvas ? screen : RectIn(parent);
        placedPass_ = pass;
    }
    const glm::vec2 local = placed_.PointAt(pivot) - parentPivot;
    object().SetLocalPosition({local.x, local.y, object().localPosition().z});
}

void UIRect::ApplyLayout() {
    glm::vec2 parentPivot;
    ParentRect(object(), &parentPivot);
    const glm::vec2 local = pivotPoint() - parentPivot;
    object().SetLocalPosition({local.x, local.y, object().localPosition().z});
}

ENGINE_REFLECT(UIRect, "UIRect") {
    ENGINE_FIELDS(type, anchorMin, anchorMax, pivot, anchorOffset, relativeSize);
}

}  // namespace engine

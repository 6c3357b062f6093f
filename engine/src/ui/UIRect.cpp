#include "engine/ui/UIRect.h"

#include "engine/Engine.h"
#include "engine/TypeRegistry.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UILayout.h"

namespace engine {

namespace {

// A canvas or UI rectangle on the object, if any, with its pivot point.
bool UIRectOf(const SceneObject& object, PixelRect& rect, glm::vec2& pivot) {
    if (const auto* ui = object.FindComponent<UIRect>()) {
        rect = ui->rect();
        pivot = rect.PointAt(ui->pivot);
        return true;
    }
    if (const auto* canvas = object.FindComponent<Canvas>()) {
        rect = canvas->pixelRect();
        pivot = rect.center();
        return true;
    }
    return false;
}

}  // namespace

PixelRect UIRect::ParentRect(const SceneObject& object, glm::vec2* parentPivot) {
    PixelRect rect;
    glm::vec2 pivot(0.0f);
    if (!object.parent() || !UIRectOf(*object.parent(), rect, pivot)) {
        // Outside any UI the screen is the parent, counted from the parent object's origin.
        rect = {glm::vec2(0.0f), object.scene().engine().System<Input>().screenSize()};
        pivot = glm::vec2(0.0f);
    }
    if (parentPivot) *parentPivot = pivot;
    return rect;
}

PixelRect UIRect::rect() const {
    if (const auto* canvas = object().FindComponent<Canvas>()) return canvas->pixelRect();
    const PixelRect parent = ParentRect(object());
    const glm::vec2 low = parent.PointAt(anchorMin);
    const glm::vec2 high = parent.PointAt(anchorMax);
    const glm::vec2 size = (high - low) + relativeSize;
    const glm::vec2 pivotAt = low + (high - low) * pivot + anchorOffset;
    return {pivotAt - size * pivot, size};
}

void UIRect::ApplyLayout() {
    glm::vec2 parentPivot;
    ParentRect(object(), &parentPivot);
    const glm::vec2 local = pivotPoint() - parentPivot;
    object().SetLocalPosition({local.x, local.y, object().localPosition().z});
}

void UIRect::OnActivityChanged(bool activeAndEnabled) {
    if (activeAndEnabled)
        engine().System<UILayout>().Add(*this);
    else if (auto* layout = engine().FindSystem<UILayout>())
        layout->Remove(*this);
}

ENGINE_REFLECT(UIRect, "UIRect") {
    ENGINE_FIELDS(type, anchorMin, anchorMax, pivot, anchorOffset, relativeSize);
}

}  // namespace engine

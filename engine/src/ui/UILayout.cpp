#include "engine/ui/UILayout.h"

#include <algorithm>

#include "engine/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIRect.h"

#include "EraseFirst.h"

namespace engine {

void UILayout::Add(Canvas& canvas) {
    canvases_.push_back(&canvas);
}
void UILayout::Remove(Canvas& canvas) {
    EraseFirst(canvases_, canvas);
}
void UILayout::Add(UIRect& rect) {
    rects_.push_back(&rect);
}
void UILayout::Remove(UIRect& rect) {
    EraseFirst(rects_, rect);
}

// A local position depends only on rectangles, never on other transforms, so the order in
// which elements are placed does not matter.
void UILayout::Apply() {
    for (Canvas* canvas : canvases_) {
        SceneObject& object = canvas->object();
        if (object.FindComponent<UIRect>()) continue;
        const glm::vec2 center = canvas->pixelRect().center();
        object.SetLocalPosition({center.x, center.y, object.localPosition().z});
    }
    for (UIRect* rect : rects_) rect->ApplyLayout();
}

}  // namespace engine

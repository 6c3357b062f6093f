#include "engine/ui/UILayout.h"

#include <algorithm>

#include "engine/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIRect.h"

namespace engine {

namespace {
template <class T>
void Erase(std::vector<T*>& list, T& item) {
    auto it = std::find(list.begin(), list.end(), &item);
    if (it != list.end()) list.erase(it);
}
}  // namespace

void UILayout::Add(Canvas& canvas) {
    canvases_.push_back(&canvas);
}
void UILayout::Remove(Canvas& canvas) {
    Erase(canvases_, canvas);
}
void UILayout::Add(UIRect& rect) {
    rects_.push_back(&rect);
}
void UILayout::Remove(UIRect& rect) {
    Erase(rects_, rect);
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

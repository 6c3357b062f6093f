#include "engine/ui/UILayout.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIRect.h"

#include "EraseFirst.h"

namespace engine {

void UILayout::Add(Canvas& canvas) {
    canvases_.push_back(&canvas);
    ++version_;
}
void UILayout::Remove(Canvas& canvas) {
    EraseFirst(canvases_, canvas);
    ++version_;
}
void UILayout::Add(UIRect& rect) {
    rects_.push_back(&rect);
    ++version_;
}
void UILayout::Remove(UIRect& rect) {
    EraseFirst(rects_, rect);
    ++version_;
}

// A local position depends only on rectangles, never on other transforms, so the order in
// which elements are placed does not matter; each rectangle is computed once a pass, from its
// parent's, with no look-ups once the frames of the rectangles are known.
void UILayout::Apply() {
    const PixelRect screen{glm::vec2(0.0f), engine().System<Input>().screenSize()};
    const glm::vec2 center = screen.center();
    for (Canvas* canvas : canvases_) {
        SceneObject& object = canvas->object();
        if (object.FindComponent<UIRect>()) continue;
        object.SetLocalPosition({center.x, center.y, object.localPosition().z});
    }
    ++pass_;
    for (UIRect* rect : rects_) rect->ApplyInPass(pass_, screen);
}

}  // namespace engine

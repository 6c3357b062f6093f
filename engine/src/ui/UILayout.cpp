#include "engine/ui/UILayout.h"

#include "engine/Engine.h"
#include "engine/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIRect.h"

namespace engine {

UILayout::UILayout(Engine& engine) : EngineSystem(engine) {
    engine.componentWatchers().Watch<Canvas, &UILayout::CanvasJoined, &UILayout::CanvasLeft>(*this);
    engine.componentWatchers().Watch<UIRect, &UILayout::RectJoined, &UILayout::RectLeft>(*this);
}

void UILayout::RectJoined(UIRect& rect) {
    rect.layout_ = this;
    ++version_;
}

// A local position depends only on rectangles, never on other transforms, so the order in
// which elements are placed does not matter; each rectangle is computed once a pass, from its
// parent's, with no look-ups once the frames of the rectangles are known.
void UILayout::Apply() {
    const PixelRect screen{glm::vec2(0.0f), engine().System<Input>().screenSize()};
    const glm::vec2 center = screen.center();
    const Scene& scene = engine().scene();
    for (Canvas* canvas : scene.Active<Canvas>()) {
        if (canvas->HasOwnRect(version_)) continue;
        SceneObject& object = canvas->object();
        object.SetLocalPosition({center.x, center.y, object.localPosition().z});
    }
    ++pass_;
    for (UIRect* rect : scene.Active<UIRect>()) rect->ApplyInPass(pass_, screen);
}

}  // namespace engine

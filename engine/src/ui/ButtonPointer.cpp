/*
 * Turns a pointer press and release into a button click. BeginFrame remembers in pressed_ the
 * topmost clickable button under the press, and calls Click only if the same button is topmost at
 * the release. Both ends use TopmostAt, which ranks buttons by the draw order of the nearest
 * canvas at or above them.
 */
#include "engine/ui/ButtonPointer.h"

#include "engine/Engine.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIRect.h"

namespace engine {

namespace {
int DrawOrderOf(const SceneObject& object) {
    for (const SceneObject* o = &object; o; o = o->parent())
        if (const Canvas* canvas = o->FindComponent<Canvas>()) return canvas->drawOrder;
    // Under no canvas an object ranks as order 0.
    return 0;
}
}  // namespace

Button* ButtonPointer::TopmostAt(const glm::vec2& point) const {
    Button* topmost = nullptr;
    int topOrder = 0;
    for (Button* button : engine().scene().Active<Button>()) {
        const UIRect* rect = button->object().FindComponent<UIRect>();
        if (!rect || !button->clickable || !rect->rect().Contains(point)) continue;
        const int order = DrawOrderOf(button->object());
        // Later in the list means switched on later: drawn over the earlier ones of its canvas.
        if (!topmost || order >= topOrder) {
            topmost = button;
            topOrder = order;
        }
    }
    return topmost;
}

void ButtonPointer::BeginFrame() {
    const Input* input = engine().FindSystem<Input>();
    if (!input || engine().scene().Active<Button>().empty()) return;
    // Handled before the release, so that a press and release within one frame still click.
    if (input->pointerWentDown()) pressed_ = TopmostAt(input->pointerPosition());
    if (!input->pointerWentUp()) return;
    Button* released = TopmostAt(input->pointerPosition());
    Button* pressed = pressed_.Get();
    pressed_.Reset();
    if (pressed && pressed == released) pressed->Click();
}

}  // namespace engine

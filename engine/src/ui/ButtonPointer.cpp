/*
 * Turns pointer input into clicks on buttons and toggles. BeginFrame keeps in pressed_ what was
 * topmost where the pointer went down, and on release clicks it only if the same component is
 * topmost there too. TopmostAt ranks candidates by the draw order of their canvas.
 */
#include "engine/ui/ButtonPointer.h"

#include "engine/Engine.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UIRect.h"

namespace engine {

namespace {
int DrawOrderOf(const SceneObject& object) {
    // The walk starts at the object itself and ends at the nearest canvas; without one, the object
    // ranks level with a canvas of order 0.
    for (const SceneObject* o = &object; o; o = o->parent())
        if (const Canvas* canvas = o->FindComponent<Canvas>()) return canvas->drawOrder;
    return 0;
}
}  // namespace

Component* ButtonPointer::TopmostAt(const glm::vec2& point) const {
    Component* topmost = nullptr;
    int topOrder = 0;
    const auto consider = [&](Component& pressable, bool clickable) {
        const UIRect* rect = pressable.object().FindComponent<UIRect>();
        // What is not clickable is skipped altogether, so it does not shield a pressable beneath
        // it.
        if (!rect || !clickable || !rect->rect().Contains(point)) return;
        const int order = DrawOrderOf(pressable.object());
        // Later in the list means switched on later: drawn over the earlier ones of its canvas.
        if (!topmost || order >= topOrder) {
            topmost = &pressable;
            topOrder = order;
        }
    };
    for (Button* button : engine().scene().Active<Button>()) consider(*button, button->clickable);
    // Toggles come after buttons, so at equal draw order a toggle wins over a button.
    for (Toggle* toggle : engine().scene().Active<Toggle>()) consider(*toggle, toggle->clickable);
    return topmost;
}

void ButtonPointer::BeginFrame() {
    const Input* input = engine().FindSystem<Input>();
    if (!input || (engine().scene().Active<Button>().empty() && engine().scene().Active<Toggle>().empty())) return;
    if (input->pointerWentDown()) pressed_ = TopmostAt(input->pointerPosition());
    // No early return follows a press, so one pressed and released within a single frame still
    // clicks.
    if (!input->pointerWentUp()) return;
    Component* released = TopmostAt(input->pointerPosition());
    Component* pressed = pressed_.Get();
    pressed_.Reset();
    if (!pressed || pressed != released) return;
    if (auto* button = dynamic_cast<Button*>(pressed))
        button->Click();
    else if (auto* toggle = dynamic_cast<Toggle*>(pressed))
        toggle->Click();
}

}  // namespace engine

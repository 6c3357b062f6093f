/*
 * Compares the held pointer with the image's rectangle on each late tick and swaps the sprite when
 * the result changes.
 */
#include "ui/ButtonLook.h"

#include "engine/Engine.h"
#include "engine/TypeRegistry.h"
#include "engine/input/Input.h"

namespace Ostrale::Core::UI {

// One rectangle test a frame; the picture changes only when the answer does.
void ButtonLook::OnLateTick() {
    if (!image) return;
    const engine::Input& input = engine().System<engine::Input>();
    const engine::UIRect* rect = Rect();
    const int down = input.pointerHeld() && rect && rect->rect().Contains(input.pointerPosition()) ? 1 : 0;
    // shown_ starts at -1, so the first tick with an image sets its sprite.
    if (down == shown_) return;
    shown_ = down;
    image->sprite = down ? pressed : normal;
}

const engine::UIRect* ButtonLook::Rect() {
    // An address without a live target means the rectangle was destroyed, so it is looked up
    // again.
    const bool lost = rect_.Address() != nullptr && !rect_;
    if (rectOf_ != image.Get() || lost) {
        rect_ = image->object().FindComponent<engine::UIRect>();
        rectOf_ = image.Get();
    }
    return rect_.Get();
}

void ButtonLook::Reflect(engine::TypeBuilder<ButtonLook>& type) {
    ENGINE_FIELDS(type, image, normal, pressed);
}

}  // namespace Ostrale::Core::UI

ENGINE_REFLECT(Ostrale::Core::UI::ButtonLook, "ButtonLook") { Ostrale::Core::UI::ButtonLook::Reflect(type); }

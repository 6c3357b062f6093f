#pragma once

#include <memory>

#include "engine/Behaviour.h"
#include "engine/Handle.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UIRect.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace Ostrale::Core::UI {

// A button's key goes down under the finger: while the pointer is held over the button's
// image, the image shows the pressed picture. Only the picture changes; clicking stays with
// the engine's button.
class ButtonLook : public engine::Behaviour {
public:
    engine::Handle<engine::Image> image;
    std::shared_ptr<engine::Sprite> normal;
    std::shared_ptr<engine::Sprite> pressed;

    bool showsPressed() const { return shown_ == 1; }

    static void Reflect(engine::TypeBuilder<ButtonLook>& type);

    void OnLateTick() override;

private:
    // The image's rectangle, looked up when the image changes rather than every frame.
    const engine::UIRect* Rect();

    int shown_ = -1;
    engine::Handle<engine::UIRect> rect_;
    const engine::Image* rectOf_ = nullptr;
};

}  // namespace Ostrale::Core::UI

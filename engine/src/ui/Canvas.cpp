#include "engine/ui/Canvas.h"

#include "engine/Engine.h"
#include "engine/TypeRegistry.h"
#include "engine/input/Input.h"
#include "engine/ui/UILayout.h"

namespace engine {

PixelRect Canvas::pixelRect() const {
    return {glm::vec2(0.0f), engine().System<Input>().screenSize()};
}

void Canvas::OnActivityChanged(bool activeAndEnabled) {
    if (activeAndEnabled)
        engine().System<UILayout>().Add(*this);
    else if (auto* layout = engine().FindSystem<UILayout>())
        layout->Remove(*this);
}

ENGINE_REFLECT(Canvas, "Canvas") {
    ENGINE_FIELDS(type, drawOrder);
}

}  // namespace engine

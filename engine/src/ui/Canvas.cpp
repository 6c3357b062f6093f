/*
 * Gives a canvas the whole screen as its rectangle, and caches whether its object also has a
 * UIRect, in which case UILayout leaves the centring to that rectangle.
 */
#include "engine/ui/Canvas.h"

#include "engine/Engine.h"
#include "engine/SceneObject.h"
#include "engine/TypeRegistry.h"
#include "engine/input/Input.h"
#include "engine/ui/UIRect.h"

namespace engine {

PixelRect Canvas::pixelRect() const {
    return {glm::vec2(0.0f), engine().System<Input>().screenSize()};
}

bool Canvas::HasOwnRect(std::uint64_t layoutVersion) const {
    const std::size_t components = object().components().size();
    // The component count is compared too, so a changed count refreshes the answer even under the
    // same layout version.
    if (layoutVersion != ownRectVersion_ || components != ownRectComponents_) {
        ownRect_ = object().FindComponent<UIRect>() != nullptr;
        ownRectVersion_ = layoutVersion;
        ownRectComponents_ = components;
    }
    return ownRect_;
}

ENGINE_REFLECT(Canvas, "Canvas") {
    ENGINE_FIELDS(type, drawOrder);
}

}  // namespace engine

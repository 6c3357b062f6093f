/*
 * Registers the image's fields and keeps the fill amount within 0 to 1, clamping on reads as well
 * because reflection binds fillAmount_ directly, past the setter.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "engine/TypeRegistry.h"

namespace engine {

namespace {
float ClampFill(float amount) {
    // NaN would pass through std::clamp, so it becomes 0 first; 1.7 gives 1.
    return std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f);
}
}  // namespace

float Image::fillAmount() const {
    return ClampFill(fillAmount_);
}

void Image::SetFillAmount(float amount) {
    fillAmount_ = ClampFill(amount);
}

ENGINE_ENUM_NAMES(ImageFill, "None", "Horizontal", "Vertical", "Radial");

void Image::Reflect(TypeBuilder<Image>& type) {
    ENGINE_FIELDS(type, color, sprite, preserveAspect, material, fill)
        .Field("fillAmount", &Image::fillAmount_);
}

ENGINE_REFLECT(Image, "Image") {
    Image::Reflect(type);
}

}  // namespace engine

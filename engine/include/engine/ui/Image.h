#pragma once

#include <glm/glm.hpp>
#include <memory>

#include "engine/Component.h"
#include "engine/render/Material.h"
#include "engine/ui/Sprite.h"

namespace engine {

template <class T>
class TypeBuilder;

// How much of an image a fill amount below 1 shows.
enum class ImageFill { None, Horizontal, Vertical, Radial };

// A picture in the UI, drawn over its object's UI rectangle with a colour tint, a sprite and a
// material (none: the default UI look).
class Image : public Component {
public:
    glm::vec4 color{1.0f};
    std::shared_ptr<Sprite> sprite;
    // Fit the sprite inside the rectangle with the sprite's own width to height.
    bool preserveAspect = false;
    std::shared_ptr<Material> material;
    ImageFill fill = ImageFill::None;

    // Always within 0..1: setting a value outside clamps it, and a value that is not a number
    // counts as 0. A value authored outside the range reads clamped too.
    float fillAmount() const;
    void SetFillAmount(float amount);

    static void Reflect(TypeBuilder<Image>& type);

private:
    float fillAmount_ = 1.0f;
};

}  // namespace engine

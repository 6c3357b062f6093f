#include "engine/ui/Sprite.h"

#include <cstdio>

#include "engine/FieldContext.h"
#include "engine/ResourceStore.h"
#include "engine/TypeRegistry.h"
#include "engine/render/ModelData.h"

namespace engine {

void Sprite::Validate(ReadContext& context) const {
    context.field = "texture";
    if (texture.empty()) context.Fail("a sprite needs the picture it is cut from");
    if (!context.resources) return;
    glm::ivec2 picture{0, 0};
    if (const std::string problem = PictureFileProblem(context.resources->roots(), texture, &picture); !problem.empty())
        context.Fail(problem);
    // A rectangle past the picture draws what the sampler makes of the edge, and one of no
    // size draws nothing: both without a word in the window.
    context.field = "rect";
    if (!(rect.z > 0.0f && rect.w > 0.0f && rect.x >= 0.0f && rect.y >= 0.0f && rect.x + rect.z <= picture.x &&
          rect.y + rect.w <= picture.y)) {
        char text[160];
        std::snprintf(text, sizeof text, "the rectangle [%g, %g, %g, %g] does not lie within the picture's %d x %d pixels",
                      static_cast<double>(rect.x), static_cast<double>(rect.y), static_cast<double>(rect.z),
                      static_cast<double>(rect.w), picture.x, picture.y);
        context.Fail(text);
    }
    context.field.clear();
}

ENGINE_REFLECT(Sprite, "Sprite") {
    ENGINE_FIELDS(type, texture, rect);
}

}  // namespace engine

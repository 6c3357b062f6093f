#include "engine/ui/Sprite.h"

#include "engine/FieldContext.h"
#include "engine/ResourceStore.h"
#include "engine/TypeRegistry.h"
#include "engine/render/ModelData.h"

namespace engine {

void Sprite::Validate(ReadContext& context) const {
    context.field = "texture";
    if (texture.empty()) context.Fail("a sprite needs the picture it is cut from");
    if (!context.resources) return;
    if (const std::string problem = PictureFileProblem(context.resources->roots(), texture); !problem.empty())
        context.Fail(problem);
}

ENGINE_REFLECT(Sprite, "Sprite") {
    ENGINE_FIELDS(type, texture, rect);
}

}  // namespace engine

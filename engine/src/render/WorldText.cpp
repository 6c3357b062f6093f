#include "engine/render/WorldText.h"

#include "engine/TypeRegistry.h"

namespace engine {

ENGINE_REFLECT(WorldText, "WorldText") {
    type.Field("text", &WorldText::text)
        .Field("size", &WorldText::size)
        .Field("color", &WorldText::color)
        .Field("outlineColor", &WorldText::outlineColor)
        .Field("outlineWidth", &WorldText::outlineWidth)
        .Field("alignment", &WorldText::alignment)
        .Field("faceCamera", &WorldText::faceCamera);
}

}  // namespace engine

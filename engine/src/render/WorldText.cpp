/*
 * Registers WorldText under its own name with its text, layout and colour fields.
 */
#include "engine/render/WorldText.h"

#include "engine/TypeRegistry.h"

namespace engine {

ENGINE_REFLECT(WorldText, "WorldText") {
    ENGINE_FIELDS(type, text, size, color, outlineColor, outlineWidth, alignment, faceCamera);
}

}  // namespace engine

/*
 * Registers a sprite's texture and rect with the type registry.
 */
#include "engine/ui/Sprite.h"

#include "engine/TypeRegistry.h"

namespace engine {

ENGINE_REFLECT(Sprite, "Sprite") {
    ENGINE_FIELDS(type, texture, rect);
}

}  // namespace engine

#include "engine/ui/Sprite.h"

#include "engine/TypeRegistry.h"

namespace engine {

ENGINE_REFLECT(Sprite, "Sprite") {
    type.Field("texture", &Sprite::texture).Field("rect", &Sprite::rect);
}

}  // namespace engine

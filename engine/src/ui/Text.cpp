#include "engine/ui/Text.h"

#include "engine/TypeRegistry.h"

namespace engine {

ENGINE_ENUM_NAMES(TextAlignment, "TopLeft", "Top", "TopRight", "Left", "Center", "Right", "BottomLeft",
                  "Bottom", "BottomRight");

ENGINE_REFLECT(Text, "Text") {
    type.Field("text", &Text::text)
        .Field("fontSize", &Text::fontSize)
        .Field("color", &Text::color)
        .Field("alignment", &Text::alignment);
}

}  // namespace engine

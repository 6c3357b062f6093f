/*
 * Registers the text fields and the alignment names, which run row by row from TopLeft to
 * BottomRight.
 */
#include "engine/ui/Text.h"

#include "engine/TypeRegistry.h"

namespace engine {

ENGINE_ENUM_NAMES(TextAlignment, "TopLeft", "Top", "TopRight", "Left", "Center", "Right", "BottomLeft",
                  "Bottom", "BottomRight");

ENGINE_REFLECT(Text, "Text") {
    ENGINE_FIELDS(type, text, fontSize, minFontSize, wrap, color, alignment);
}

}  // namespace engine

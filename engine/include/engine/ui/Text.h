#pragma once

#include <glm/glm.hpp>
#include <string>

#include "engine/Component.h"

namespace engine {

enum class TextAlignment { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };

// UI text drawn inside its object's UI rectangle, lines split at '\n'. Text longer than its
// box (a long level name, a big coin count, a translated label) can be let to fit it: `wrap`
// breaks lines at spaces to the box's width and `minFontSize` lets the size shrink from
// `fontSize` down to that, to the largest size at which the whole text fits. Text that does not
// fit even so is drawn at the smallest size, overflowing; the UI layout check reports it.
class Text : public Component {
public:
    std::string text;
    float fontSize = 36.0f;
    float minFontSize = 0.0f;  // 0: never shrinks
    bool wrap = false;
    glm::vec4 color{1.0f};
    TextAlignment alignment = TextAlignment::Center;
};

}  // namespace engine

#pragma once

#include <glm/glm.hpp>
#include <string>

#include "engine/Component.h"

namespace engine {

enum class TextAlignment { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };

// A line of UI text drawn inside its object's UI rectangle.
class Text : public Component {
public:
    std::string text;
    float fontSize = 36.0f;
    glm::vec4 color{1.0f};
    TextAlignment alignment = TextAlignment::Center;
};

}  // namespace engine

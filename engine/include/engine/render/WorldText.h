#pragma once

#include <glm/glm.hpp>
#include <string>

#include "engine/Component.h"
#include "engine/ui/Text.h"

namespace engine {

// Text standing in the world: gate labels, floating "+5" texts, numbers above objects. It is
// drawn from the signed-distance glyph atlas, so it stays sharp at any distance, in the
// object's x-y plane (reading along +x, up along +y, seen from -z, as the camera sees an
// object that is not turned), or turned towards the camera with `faceCamera`. It is
// see-through where there are no glyphs and drawn after the see-through bodies.
//   {"type": "WorldText", "fields": {"text": "+5", "size": 1.2, "color": [1, 1, 1, 1],
//    "outlineColor": [0, 0, 0, 1], "outlineWidth": 0.08, "alignment": "Center"}}
class WorldText : public Component {
public:
    std::string text;
    // The font's em height in world units (before the object's scale).
    float size = 1.0f;
    glm::vec4 color{1.0f};
    glm::vec4 outlineColor{0.0f, 0.0f, 0.0f, 1.0f};
    // The outline's thickness in ems (0: none; at most about 0.15, the reach of the field).
    float outlineWidth = 0.0f;
    // Where the object's origin lies on the text block: Center puts the block's middle there.
    TextAlignment alignment = TextAlignment::Center;
    bool faceCamera = false;

private:
    friend class DrawListBuilder;
    // The block's box in the text's plane (in world units before the object's scale), kept
    // with what it was laid out from, so a text out of view is dropped before its layout.
    struct Block {
        const void* font = nullptr;
        std::string text;
        float size = 0.0f;
        TextAlignment alignment = TextAlignment::Center;
        glm::vec2 lo{0.0f}, hi{0.0f};
    };
    mutable Block block_;
};

}  // namespace engine

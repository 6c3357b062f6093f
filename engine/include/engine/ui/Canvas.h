#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/Component.h"
#include "engine/ui/PixelRect.h"

namespace engine {

// The root of a UI: it covers the whole screen, in screen pixels, and its UI rectangles lay
// out inside it. The canvas object is kept at the screen's centre, so the world position of
// every UI element is its pivot point in screen pixels.
class Canvas : public Component {
public:
    // Canvases are drawn in ascending order; later ones on top.
    int drawOrder = 0;

    PixelRect pixelRect() const;

private:
    friend class UILayout;

    // Whether a UI rectangle on the canvas's own object places it instead. The layout asks
    // twice a frame; the answer is looked up again only once the object gained or lost a
    // component or the layout's version moved on.
    bool HasOwnRect(std::uint64_t layoutVersion) const;

    mutable std::uint64_t ownRectVersion_ = 0;
    mutable std::size_t ownRectComponents_ = SIZE_MAX;
    mutable bool ownRect_ = false;
};

}  // namespace engine

#pragma once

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

protected:
    void OnActivityChanged(bool activeAndEnabled) override;
};

}  // namespace engine

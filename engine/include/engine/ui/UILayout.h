#pragma once

#include <cstdint>

#include "engine/EngineSystem.h"

namespace engine {

class Canvas;
class UIRect;

// Keeps the transforms of the loaded scene's active canvases and UI rectangles (as its
// component index lists them) where their rectangles say, at the start of every frame (so
// gameplay reads current positions) and after the late ticks (so what is drawn matches the
// frame's changes).
class UILayout : public EngineSystem {
public:
    explicit UILayout(Engine& engine);

    void BeginFrame() override { Apply(); }
    void AfterLateTick() override { Apply(); }

    void Apply();
    // Changes whenever a canvas or UI rectangle joins or leaves the index, so rectangles know
    // when what they hang from must be looked up again.
    std::uint64_t version() const { return version_; }

private:
    void CanvasJoined(Canvas&) { ++version_; }
    void CanvasLeft(Canvas&) { ++version_; }
    void RectJoined(UIRect& rect);
    void RectLeft(UIRect&) { ++version_; }

    std::uint64_t version_ = 0;
    std::uint64_t pass_ = 0;
};

}  // namespace engine

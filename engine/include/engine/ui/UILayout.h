#pragma once

#include <cstdint>
#include <vector>

#include "engine/EngineSystem.h"

namespace engine {

class Canvas;
class UIRect;

// Keeps the transforms of active canvases and UI rectangles where their rectangles say, at the
// start of every frame (so gameplay reads current positions) and after the late ticks (so
// what is drawn matches the frame's changes).
class UILayout : public EngineSystem {
public:
    explicit UILayout(Engine& engine) : EngineSystem(engine) {}

    void BeginFrame() override { Apply(); }
    void AfterLateTick() override { Apply(); }

    void Add(Canvas& canvas);
    void Remove(Canvas& canvas);
    void Add(UIRect& rect);
    void Remove(UIRect& rect);

    void Apply();
    // Changes whenever a canvas or UI rectangle joins or leaves, so rectangles know when what
    // they hang from must be looked up again.
    std::uint64_t version() const { return version_; }

private:
    std::vector<Canvas*> canvases_;
    std::vector<UIRect*> rects_;
    std::uint64_t version_ = 0;
    std::uint64_t pass_ = 0;
};

}  // namespace engine

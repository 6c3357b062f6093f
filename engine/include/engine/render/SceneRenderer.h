#pragma once

#include <glm/glm.hpp>
#include <memory>

#include "engine/render/DrawList.h"
#include "engine/render/DrawListBuilder.h"
#include "engine/render/FontData.h"
#include "engine/render/MeshRegistry.h"

namespace engine {

class Engine;
class RenderBackend;

// Draws an engine's loaded scene through a back end: each frame the front end builds the
// draw list and the back end draws it. The same code runs in a window, in a browser and, with
// the recording back end, in tests with no display.
class SceneRenderer {
public:
    // The back end must outlive the renderer.
    SceneRenderer(Engine& engine, RenderBackend& backend);

    MeshRegistry& meshes() { return meshes_; }
    const MeshRegistry& meshes() const { return meshes_; }
    DrawListBuilder& builder() { return builder_; }
    // The glyph atlas of every text; until one is set, texts are not drawn.
    void SetFont(FontData font);

    // `viewportSize` is the back buffer in pixels.
    void Draw(glm::ivec2 viewportSize);
    // Builds the frame's list and draws it only when it differs from the list last drawn here
    // (DrawListFingerprint); returns whether it drew. A still frame then costs its list alone.
    bool DrawIfChanged(glm::ivec2 viewportSize);
    // With partial redraws on, DrawIfChanged draws a frame that differs from the last one drawn
    // only in a few bodies inside the box of viewport pixels they cover (DrawListDamage), over a
    // picture of that frame the back end keeps (RenderBackend::DrawPart). Off by default, and
    // left off in the browser, whose canvas may be multisampled.
    void SetPartialRedraws(bool on);
    // A frame that could be drawn in part is drawn only once `frames` frames have passed since
    // the last one drawn (1, the default: every frame); those in between are not drawn, and the
    // next part drawn covers their changes too. Whole frames never wait. A window lowers the
    // rate of the little that moves while nobody touches the screen.
    void SetPartInterval(int frames) { partInterval_ = frames; }
    // Frames DrawIfChanged drew in part since the renderer was made.
    std::uint64_t partsDrawn() const { return partsDrawn_; }
    // The list of the last frame built.
    const DrawList& lastList() const { return list_; }

private:
    RenderBackend* backend_;
    MeshRegistry meshes_;
    DrawListBuilder builder_;
    std::unique_ptr<FontData> font_;
    DrawList list_;
    // Of the list DrawIfChanged last drew; unknown after a plain Draw, which does not digest.
    std::uint64_t drawnFingerprint_ = 0;
    bool drawnFingerprintKnown_ = false;

    bool partialRedraws_ = false;
    // The frame last drawn, its digest but for its bodies, and whether the back end keeps it.
    DrawList drawn_;
    std::uint64_t drawnLayout_ = 0;
    bool keepingFrames_ = false;
    int wholeFramesInARow_ = 0;
    int partInterval_ = 1;
    int framesSinceDrawn_ = 0;
    std::uint64_t partsDrawn_ = 0;
};

}  // namespace engine

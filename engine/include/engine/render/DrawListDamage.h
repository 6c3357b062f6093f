#pragma once

#include "engine/render/DrawList.h"

namespace engine {

class MeshRegistry;

// Where two draw lists of the same view differ on screen, when they differ only in their bodies
// (DrawListFingerprint::OfAllButBodies is the same for both): the pixels around each mesh
// instance that is not the same in both lists, where it was and where it is, and around each
// body a game program draws once the world's clock has moved. A pixel outside that box is
// covered by the same draws in the same order in both lists, so it comes out the same; a back
// end may redraw the box alone over the last frame (RenderBackend::DrawPart).
class DrawListDamage {
public:
    // False when the difference cannot be bounded on screen (a changed body reaches behind the
    // eye): then the whole frame differs. An empty `damage` means no pixel differs.
    static bool Between(const DrawList& before, const DrawList& after, const MeshRegistry& meshes,
                        ScreenBox& damage);
};

}  // namespace engine

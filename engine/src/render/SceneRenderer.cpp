#include "engine/render/SceneRenderer.h"

#include "engine/render/DrawListDamage.h"
#include "engine/render/DrawListFingerprint.h"
#include "engine/render/RenderBackend.h"

namespace engine {

namespace {
// Past half the screen a part saves little over a whole frame and its copies.
constexpr long long kLargestPartShare = 2;
// Frames kept are let go after this many whole frames in a row (a second at 30 frames a
// second): in play every frame changes wholesale and the kept picture would only cost memory.
constexpr int kWholeFramesBeforeRelease = 30;

// Copies a list into one that keeps the room the list has made (DrawListBuilder makes it when
// something is attached), so the copy allocates only when the list itself did: a vector copied
// into one with room enough reuses it.
template <typename T>
void MakeRoom(const std::vector<T>& from, std::vector<T>& to) {
    if (to.capacity() < from.capacity()) to.reserve(from.capacity());
}

void KeepCopy(const DrawList& from, DrawList& to) {
    MakeRoom(from.instances, to.instances);
    MakeRoom(from.particles, to.particles);
    MakeRoom(from.shadows, to.shadows);
    MakeRoom(from.textVertices, to.textVertices);
    MakeRoom(from.uiQuads, to.uiQuads);
    MakeRoom(from.slotWrites, to.slotWrites);
    MakeRoom(from.batches, to.batches);
    to = from;
}

}  // namespace

SceneRenderer::SceneRenderer(Engine& engine, RenderBackend& backend)
    : backend_(&backend), meshes_(backend), builder_(engine, meshes_) {}

void SceneRenderer::SetFont(FontData font) {
    font_ = std::make_unique<FontData>(std::move(font));
    const int texture = meshes_.AddTexture("font atlas", font_->TakeAtlas());
    builder_.SetFont(font_.get(), texture);
}

void SceneRenderer::Draw(glm::ivec2 viewportSize) {
    builder_.Build(viewportSize, list_);
    backend_->Draw(list_);
    // This list's fingerprint is not taken, and keeping the older one could make DrawIfChanged
    // skip a needed draw.
    drawnFingerprintKnown_ = false;
}

// Frames are kept from the first one that could be drawn in part, which is then drawn whole:
// a game that never stands nearly still never pays for the picture.
void SceneRenderer::SetPartialRedraws(bool on) {
    partialRedraws_ = on;
    if (keepingFrames_ && !on) backend_->KeepFrames(false);
    keepingFrames_ = false;
    wholeFramesInARow_ = 0;
    drawnFingerprintKnown_ = false;
}

bool SceneRenderer::DrawIfChanged(glm::ivec2 viewportSize) {
    builder_.Build(viewportSize, list_);
    const std::uint64_t fingerprint = DrawListFingerprint::Of(list_);
    ++framesSinceDrawn_;
    if (drawnFingerprintKnown_ && fingerprint == drawnFingerprint_) return false;
    if (partialRedraws_) {
        const std::uint64_t layout = DrawListFingerprint::OfAllButBodies(list_);
        ScreenBox part;
        const long long screen = static_cast<long long>(viewportSize.x) * viewportSize.y;
        const bool small = drawnFingerprintKnown_ && layout == drawnLayout_ &&
                           DrawListDamage::Between(drawn_, list_, meshes_, part) &&
                           !part.empty() && part.area() * kLargestPartShare <= screen;
        if (small && keepingFrames_ && framesSinceDrawn_ < partInterval_) return false;
        if (small && keepingFrames_ && backend_->DrawPart(list_, part)) {
            ++partsDrawn_;
            wholeFramesInARow_ = 0;
        } else {
            if (small && !keepingFrames_) {
                backend_->KeepFrames(true);
                keepingFrames_ = true;
            } else if (!small && keepingFrames_ && ++wholeFramesInARow_ >= kWholeFramesBeforeRelease) {
                backend_->KeepFrames(false);
                keepingFrames_ = false;
            }
            backend_->Draw(list_);
        }
        KeepCopy(list_, drawn_);
        drawnLayout_ = layout;
    } else {
        backend_->Draw(list_);
    }
    drawnFingerprint_ = fingerprint;
    drawnFingerprintKnown_ = true;
    framesSinceDrawn_ = 0;
    return true;
}

}  // namespace engine

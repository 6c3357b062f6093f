#include "engine/render/SceneRenderer.h"

#include "engine/render/DrawListFingerprint.h"
#include "engine/render/RenderBackend.h"

namespace engine {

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
    drawnFingerprintKnown_ = false;
}

bool SceneRenderer::DrawIfChanged(glm::ivec2 viewportSize) {
    builder_.Build(viewportSize, list_);
    const std::uint64_t fingerprint = DrawListFingerprint::Of(list_);
    if (drawnFingerprintKnown_ && fingerprint == drawnFingerprint_) return false;
    backend_->Draw(list_);
    drawnFingerprint_ = fingerprint;
    drawnFingerprintKnown_ = true;
    return true;
}

}  // namespace engine

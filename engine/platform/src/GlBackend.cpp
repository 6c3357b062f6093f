#include "engine/platform/GlBackend.h"

#include "DriverAllocationScope.h"
#include "GlApi.h"
#include "SceneDrawer.h"
#include "TextureLibrary.h"
#include "UiDrawer.h"

namespace engine::platform {

GlBackend::GlBackend(GlslDialect dialect)
    : textures_(std::make_unique<TextureLibrary>()),
      scene_(std::make_unique<SceneDrawer>(dialect, *textures_)),
      ui_(std::make_unique<UiDrawer>(dialect, *textures_)) {}

GlBackend::~GlBackend() {
    if (lastFrame_) glDeleteSync(lastFrame_);
    ReleaseKept();
}

void GlBackend::AddMesh(int id, const MeshData& mesh) {
    scene_->AddMesh(id, mesh);
}

void GlBackend::AddTexture(int id, const TextureData& texture) {
    const DriverAllocationScope driver;
    textures_->Add(id, texture);
}

std::string GlBackend::AddProgram(int id, const ProgramSource& program) {
    const DriverAllocationScope driver;
    return program.role == ShaderRole::Ui ? ui_->AddProgram(id, program) : scene_->AddProgram(id, program);
}

void GlBackend::MakePrograms() {
    scene_->MakePrograms();
    ui_->MakePrograms();
}

void GlBackend::BeginFrame() {
#ifndef __EMSCRIPTEN__
    // A browser queues no frames of its own accord, and WebGL refuses to wait on a fence.
    if (lastFrame_) {
        glClientWaitSync(lastFrame_, GL_SYNC_FLUSH_COMMANDS_BIT, 1'000'000'000);
        glDeleteSync(lastFrame_);
        lastFrame_ = nullptr;
    }
#endif
}

void GlBackend::DrawLayers(const DrawList& list) {
    glViewport(0, 0, list.viewportSize.x, list.viewportSize.y);
    scene_->Draw(list);
    ui_->Draw(list);
}

void GlBackend::EndFrame() {
#ifndef __EMSCRIPTEN__
    lastFrame_ = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
#endif
}

void GlBackend::Draw(const DrawList& list) {
    BeginFrame();
    // The driver compiles its shader variants on first use, inside the draws.
    const DriverAllocationScope driver;
    DrawLayers(list);
    if (keep_) {
        if (list.viewportSize != keptSize_) {
            ReleaseKept();
            keptSize_ = list.viewportSize;
        }
        presented_.AddWhole(list.viewportSize);
        // A back buffer that keeps its pixels needs no copy of them.
        if (backBufferAge_ == 0) {
            if (!keptColor_) MakeKept();
            CopyKept(true, {{0, 0}, list.viewportSize});
            kept_ = true;
        } else {
            ReleaseCopy();
        }
    }
    EndFrame();
}

bool GlBackend::DrawPart(const DrawList& list, const ScreenBox& part) {
    if (!keep_ || list.viewportSize != keptSize_) return false;
    ScreenBox drawn = part;
    const bool overBackBuffer = backBufferAge_ > 0 && presented_.Since(backBufferAge_, drawn);
    if (!overBackBuffer && !(backBufferAge_ == 0 && kept_)) return false;
    BeginFrame();
    const DriverAllocationScope driver;
    if (!overBackBuffer) CopyKept(false, {{0, 0}, keptSize_});
    // Clearing and every draw stay inside the part; the pixels outside are the last frame's.
    glEnable(GL_SCISSOR_TEST);
    glScissor(drawn.min.x, drawn.min.y, drawn.max.x - drawn.min.x, drawn.max.y - drawn.min.y);
    DrawLayers(list);
    glDisable(GL_SCISSOR_TEST);
    if (overBackBuffer) {
        ReleaseCopy();
    } else {
        CopyKept(true, part);
    }
    presented_.AddPart(drawn);
    EndFrame();
    return true;
}

void GlBackend::SetBackBufferAge(int age) {
    backBufferAge_ = age;
}

void GlBackend::MakeKept() {
    glGenRenderbuffers(1, &keptColor_);
    glBindRenderbuffer(GL_RENDERBUFFER, keptColor_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, keptSize_.x, keptSize_.y);
    glGenFramebuffers(1, &keptFramebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, keptFramebuffer_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, keptColor_);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void GlBackend::CopyKept(bool toKept, const ScreenBox& rect) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, toKept ? 0 : keptFramebuffer_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, toKept ? keptFramebuffer_ : 0);
    glBlitFramebuffer(rect.min.x, rect.min.y, rect.max.x, rect.max.y, rect.min.x, rect.min.y, rect.max.x, rect.max.y,
                      GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void GlBackend::KeepFrames(bool keep) {
    keep_ = keep;
    kept_ = false;
    presented_.Forget();
    if (!keep) ReleaseKept();
}

void GlBackend::ReleaseCopy() {
    if (keptFramebuffer_) glDeleteFramebuffers(1, &keptFramebuffer_);
    if (keptColor_) glDeleteRenderbuffers(1, &keptColor_);
    keptFramebuffer_ = keptColor_ = 0;
    kept_ = false;
}

void GlBackend::ReleaseKept() {
    ReleaseCopy();
    keptSize_ = glm::ivec2(0);
    presented_.Forget();
}

}  // namespace engine::platform

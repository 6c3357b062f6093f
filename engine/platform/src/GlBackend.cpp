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
}

void GlBackend::Draw(const DrawList& list) {
#ifndef __EMSCRIPTEN__
    // A browser queues no frames of its own accord, and WebGL refuses to wait on a fence.
    if (lastFrame_) {
        glClientWaitSync(lastFrame_, GL_SYNC_FLUSH_COMMANDS_BIT, 1'000'000'000);
        glDeleteSync(lastFrame_);
        lastFrame_ = nullptr;
    }
#endif
    // The driver compiles its shader variants on first use, inside the draws.
    const DriverAllocationScope driver;
    glViewport(0, 0, list.viewportSize.x, list.viewportSize.y);
    scene_->Draw(list);
    ui_->Draw(list);
#ifndef __EMSCRIPTEN__
    lastFrame_ = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
#endif
}

}  // namespace engine::platform

#include "engine/platform/GlBackend.h"

#include "DriverAllocationScope.h"
#include "GlApi.h"
#include "ProgramCache.h"
#include "SceneDrawer.h"
#include "ShaderProgram.h"
#include "TextureLibrary.h"
#include "UiDrawer.h"

namespace engine::platform {

namespace {

// The kept copy drawn back into the back buffer by one triangle over the screen, each pixel
// fetched as it is. A draw, not a blit: a browser's canvas is multisampled and takes no blit.
constexpr char kRestoreVertex[] = R"(
void main() {
    gl_Position = vec4(float((gl_VertexID & 1) << 2) - 1.0, float((gl_VertexID & 2) << 1) - 1.0, 0.0, 1.0);
}
)";
constexpr char kRestoreFragment[] = R"(
uniform highp sampler2D uKept;
out vec4 fragColor;
void main() {
    fragColor = texelFetch(uKept, ivec2(gl_FragCoord.xy), 0);
}
)";

}  // namespace

GlBackend::GlBackend(GlslDialect dialect)
    : dialect_(dialect),
      programs_(std::make_unique<ProgramCache>()),
      textures_(std::make_unique<TextureLibrary>()),
      ui_(std::make_unique<UiDrawer>(dialect, *textures_, *programs_)),
      scene_(std::make_unique<SceneDrawer>(dialect, *textures_, *programs_, *ui_)) {}

GlBackend::~GlBackend() {
    if (lastFrame_) glDeleteSync(lastFrame_);
    ReleaseKept();
    if (restoreVertexArray_) glDeleteVertexArrays(1, &restoreVertexArray_);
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

void GlBackend::KeepPrograms(const std::filesystem::path& directory, Log* log) {
    programs_->Open(directory, log);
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

void GlBackend::DrawLayers(const DrawList& list, DepthStart depth) {
    glViewport(0, 0, list.viewportSize.x, list.viewportSize.y);
    scene_->Draw(list, depth);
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
    DrawLayers(list, DepthStart::Clear);
    if (keep_) {
        if (list.viewportSize != keptSize_) {
            ReleaseKept();
            keptSize_ = list.viewportSize;
        }
        presented_.AddWhole(list.viewportSize);
        // A back buffer that keeps its pixels needs no copy of them.
        if (backBufferAge_ == 0) {
            if (!keptColor_) MakeKept();
            CopyKept({{0, 0}, list.viewportSize});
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
    if (!overBackBuffer) RestoreKept();
    // Under a sky, the sky drawn first sets the part's depth. Otherwise depth is cleared whole,
    // which a driver does without drawing (a scissored clear may be a draw with a program of
    // its own), and no frame reads depth it did not write. Every other clear and draw stays
    // inside the part; the pixels outside are the last frame's.
    const bool sky = list.hasCamera && list.hasSky;
    glDepthMask(GL_TRUE);
    if (!sky) glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_SCISSOR_TEST);
    glScissor(drawn.min.x, drawn.min.y, drawn.max.x - drawn.min.x, drawn.max.y - drawn.min.y);
    DrawLayers(list, sky ? DepthStart::ClearedBySky : DepthStart::Cleared);
    glDisable(GL_SCISSOR_TEST);
    if (overBackBuffer) {
        ReleaseCopy();
    } else {
        CopyKept(part);
    }
    presented_.AddPart(drawn);
    EndFrame();
    return true;
}

void GlBackend::SetBackBufferAge(int age) {
    backBufferAge_ = age;
}

void GlBackend::MakeKept() {
    // The copy has the back buffer's format, as a blit out of a multisampled one demands.
    GLint alphaBits = 0;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_BACK, GL_FRAMEBUFFER_ATTACHMENT_ALPHA_SIZE, &alphaBits);
    glGenTextures(1, &keptColor_);
    glBindTexture(GL_TEXTURE_2D, keptColor_);
    glTexStorage2D(GL_TEXTURE_2D, 1, alphaBits > 0 ? GL_RGBA8 : GL_RGB8, keptSize_.x, keptSize_.y);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glBindTexture(GL_TEXTURE_2D, 0);
    glGenFramebuffers(1, &keptFramebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, keptFramebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, keptColor_, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!restoreProgram_) {
        restoreProgram_ = std::make_unique<ShaderProgram>(dialect_, "kept frame", kRestoreVertex, kRestoreFragment,
                                                         programs_.get());
        restoreProgram_->Use();
        glUniform1i(restoreProgram_->Uniform("uKept"), 0);
        glGenVertexArrays(1, &restoreVertexArray_);
    }
}

void GlBackend::RestoreKept() {
    glViewport(0, 0, keptSize_.x, keptSize_.y);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    restoreProgram_->Use();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, keptColor_);
    glBindVertexArray(restoreVertexArray_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glBindTexture(GL_TEXTURE_2D, 0);
}

void GlBackend::CopyKept(const ScreenBox& rect) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, keptFramebuffer_);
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
    if (keptColor_) glDeleteTextures(1, &keptColor_);
    keptFramebuffer_ = keptColor_ = 0;
    kept_ = false;
}

void GlBackend::ReleaseKept() {
    ReleaseCopy();
    keptSize_ = glm::ivec2(0);
    presented_.Forget();
}

}  // namespace engine::platform

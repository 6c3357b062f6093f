#include "engine/platform/Renderer.h"

#include <stb_image_write.h>

#include <cstring>

#include "GlApi.h"
#include "engine/Engine.h"
#include "engine/platform/GlBackend.h"
#include "engine/render/FontData.h"
#include "engine/render/ModelData.h"
#include "engine/render/RenderContent.h"
#include "engine/render/SceneRenderer.h"

namespace engine::platform {

Renderer::Renderer(Engine& engine, GlslDialect dialect)
    : engine_(&engine),
      backend_(std::make_unique<GlBackend>(dialect)),
      scene_(std::make_unique<SceneRenderer>(engine, *backend_)) {
    // The game's models baked at build time; their meshes keep their own names.
    for (const std::filesystem::path& file : RenderContent::Global().bakedModels()) {
        const ModelData model = ModelData::Load(std::filesystem::path(DR_BAKED_DIR) / file);
        for (std::size_t i = 0; i < model.meshes.size(); ++i) scene_->meshes().Add(model.meshNames[i], model.meshes[i]);
    }
    // The glyph atlas of every text, baked from the font at build time.
    scene_->SetFont(FontData::Load(std::filesystem::path(DR_BAKED_DIR) / "Fonts/UiFont.json"));
}

Renderer::~Renderer() = default;

void Renderer::Draw(glm::ivec2 drawableSize) {
    scene_->Draw(drawableSize);
}

void Renderer::MakePrograms() {
    backend_->MakePrograms();
}

void Renderer::SetBackBufferAge(int age) {
    backend_->SetBackBufferAge(age);
}

bool Renderer::DrawIfChanged(glm::ivec2 drawableSize) {
    return scene_->DrawIfChanged(drawableSize);
}

bool Renderer::SaveScreenshot(const std::filesystem::path& file, glm::ivec2 size) {
    const std::size_t row = static_cast<std::size_t>(size.x) * 4;
    pixels_.resize(row * static_cast<std::size_t>(size.y) * 2);
    unsigned char* read = pixels_.data();
    unsigned char* flipped = read + row * static_cast<std::size_t>(size.y);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, read);
    for (int y = 0; y < size.y; ++y)
        std::memcpy(flipped + row * static_cast<std::size_t>(y),
                    read + row * static_cast<std::size_t>(size.y - 1 - y), row);
    for (std::size_t i = 3; i < row * static_cast<std::size_t>(size.y); i += 4) flipped[i] = 255;
    if (stbi_write_png(file.string().c_str(), size.x, size.y, 4, flipped, static_cast<int>(row))) return true;
    engine_->log().Warning("[Renderer] cannot write the screenshot '" + file.string() + "'");
    return false;
}

}  // namespace engine::platform

#include "engine/platform/Renderer.h"

#include <stb_image_write.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "GlApi.h"
#include "ProgramCache.h"
#include "engine/Engine.h"
#include "engine/platform/GlBackend.h"
#include "engine/render/FontData.h"
#include "engine/render/ModelData.h"
#include "engine/render/RenderContent.h"
#include "engine/render/SceneRenderer.h"

namespace engine::platform {

namespace {

// The PNG encoder's output goes through here so that a short write (a full disk) is seen: the
// encoder's own file writer does not look at what fwrite returns.
struct PngOut {
    std::FILE* file = nullptr;
    int error = 0;  // the errno of the first write that failed
};

void WritePng(void* context, void* data, int size) {
    auto& out = *static_cast<PngOut*>(context);
    if (out.error || size <= 0) return;
    if (std::fwrite(data, 1, static_cast<std::size_t>(size), out.file) != static_cast<std::size_t>(size))
        out.error = errno ? errno : EIO;
}

// Writes the picture whole or reports why not; a regular file cut short is removed (a device
// such as /dev/full is left alone).
bool WritePngFile(const std::filesystem::path& path, glm::ivec2 size, const unsigned char* pixels, int stride,
                  std::string& failure) {
    PngOut out;
    out.file = std::fopen(path.string().c_str(), "wb");
    if (!out.file) {
        failure = std::strerror(errno);
        return false;
    }
    const bool encoded = stbi_write_png_to_func(WritePng, &out, size.x, size.y, 4, pixels, stride) != 0;
    if (!out.error && std::fflush(out.file) != 0) out.error = errno ? errno : EIO;
    if (std::fclose(out.file) != 0 && !out.error) out.error = errno ? errno : EIO;
    if (encoded && !out.error) return true;
    failure = out.error ? std::strerror(out.error) : "the picture could not be encoded";
    std::error_code ignored;
    if (std::filesystem::is_regular_file(path, ignored)) std::filesystem::remove(path, ignored);
    return false;
}

}  // namespace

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

void Renderer::KeepPrograms(const std::filesystem::path& directory) {
    backend_->KeepPrograms(directory, &engine_->log());
}

std::filesystem::path Renderer::DefaultProgramDirectory() {
    return ProgramCache::DefaultDirectory();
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

bool Renderer::SaveScreenshot(const std::filesystem::path& file, glm::ivec2 size, std::string* failure) {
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
    std::string why;
    if (WritePngFile(file, size, flipped, static_cast<int>(row), why)) return true;
    engine_->log().Warning("[Renderer] cannot write the screenshot '" + file.string() + "': " + why);
    if (failure) *failure = why;
    return false;
}

}  // namespace engine::platform

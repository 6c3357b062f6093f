#include "engine/platform/Renderer.h"

#include <epoxy/gl.h>
#include <stb_image_write.h>

#include <cstring>
#include <glm/gtc/matrix_transform.hpp>

#include "DriverAllocationScope.h"
#include "SceneDrawer.h"
#include "UiDrawer.h"
#include "engine/Engine.h"
#include "engine/camera/Camera.h"
#include "engine/camera/CameraSystem.h"
#include "engine/input/Input.h"
#include "engine/render/MeshDrawer.h"
#include "engine/render/SceneLook.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace engine::platform {

Renderer::Renderer(Engine& engine)
    : engine_(&engine),
      look_(&engine.System<SceneLook>()),
      input_(&engine.System<Input>()),
      scene_(std::make_unique<SceneDrawer>(engine)),
      ui_(std::make_unique<UiDrawer>(DR_DIGIT_FONT)) {}

Renderer::~Renderer() {
    if (lastFrame_) glDeleteSync(lastFrame_);
}

void Renderer::Draw(glm::ivec2 drawableSize) {
    if (lastFrame_) {
        glClientWaitSync(lastFrame_, GL_SYNC_FLUSH_COMMANDS_BIT, 1'000'000'000);
        glDeleteSync(lastFrame_);
        lastFrame_ = nullptr;
    }
    Collect();
    // The driver compiles its shader variants on first use, inside the draws.
    const DriverAllocationScope driver;
    glViewport(0, 0, drawableSize.x, drawableSize.y);
    const auto* cameras = engine_->FindSystem<CameraSystem>();
    const Camera* camera = cameras ? cameras->mainCamera() : nullptr;
    const float aspect =
        drawableSize.y > 0 ? static_cast<float>(drawableSize.x) / static_cast<float>(drawableSize.y) : 1.0f;
    if (camera) {
        const SceneObject& eye = camera->object();
        // The engine looks along +z; GL's eye space looks along -z, hence the mirror.
        const glm::mat4 pose =
            glm::translate(glm::mat4(1.0f), eye.position()) * glm::mat4_cast(eye.rotation());
        const glm::mat4 view = glm::scale(glm::mat4(1.0f), {1.0f, 1.0f, -1.0f}) * glm::inverse(pose);
        const glm::mat4 projection =
            glm::perspective(glm::radians(camera->fieldOfView), aspect, camera->nearClip, camera->farClip);
        scene_->Draw(&view, projection, eye.position(), camera->clearColor, look_->skybox().get());
    } else {
        scene_->Draw(nullptr, glm::mat4(1.0f), glm::vec3(0.0f), {0.0f, 0.0f, 0.0f, 1.0f}, nullptr);
    }
    ui_->Draw(input_->screenSize(), static_cast<float>(engine_->time().unscaledTime()));
    lastFrame_ = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
}

// One walk down the active hierarchy per frame gathers what is drawn; inactive branches are
// not entered, so their size costs nothing.
void Renderer::Collect() {
    scene_->Clear();
    ui_->Clear();
    for (const SceneObject* root : engine_->scene().roots())
        if (!root->destroyed()) Visit(*root, 0, false);
}

void Renderer::Visit(const SceneObject& object, int canvasOrder, bool inCanvas) {
    if (!object.activeInHierarchy() || object.destroyed()) return;
    for (const auto& owned : object.components()) {
        const Component* c = owned.get();
        if (c->destroyed() || !c->enabled()) continue;
        if (const auto* drawer = dynamic_cast<const MeshDrawer*>(c)) {
            scene_->Add(*drawer);
        } else if (const auto* canvas = dynamic_cast<const Canvas*>(c)) {
            if (!inCanvas) canvasOrder = canvas->drawOrder;
            inCanvas = true;
        } else if (const auto* image = dynamic_cast<const Image*>(c); image && inCanvas) {
            ui_->Add(canvasOrder, *image);
        } else if (const auto* text = dynamic_cast<const Text*>(c); text && inCanvas) {
            ui_->Add(canvasOrder, *text);
        }
    }
    for (const SceneObject* child : object.children()) Visit(*child, canvasOrder, inCanvas);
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

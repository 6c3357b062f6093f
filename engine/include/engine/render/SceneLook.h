#pragma once

#include <glm/glm.hpp>
#include <memory>

#include "engine/EngineService.h"
#include "engine/render/Material.h"

namespace engine {

// How the loaded scene looks around its objects: the skybox material and the ambient light.
// Game code chooses the skybox (one per level); loading another scene resets both, as they
// belong to the scene that set them.
class SceneLook : public EngineService {
public:
    explicit SceneLook(Engine& engine) : EngineService(engine) {}

    const std::shared_ptr<Material>& skybox() const { return skybox_; }
    void SetSkybox(std::shared_ptr<Material> material) { skybox_ = std::move(material); }
    const glm::vec4& ambientColor() const { return ambientColor_; }
    void SetAmbientColor(const glm::vec4& color) { ambientColor_ = color; }

    void OnSceneUnloading() override;

private:
    static glm::vec4 DefaultAmbient() { return {0.4f, 0.4f, 0.45f, 1.0f}; }
    std::shared_ptr<Material> skybox_;
    glm::vec4 ambientColor_ = DefaultAmbient();
};

}  // namespace engine

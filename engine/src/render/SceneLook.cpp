/*
 * Resets skybox and ambient colour when a scene unloads.
 */
#include "engine/render/SceneLook.h"

namespace engine {

void SceneLook::OnSceneUnloading() {
    skybox_.reset();
    ambientColor_ = DefaultAmbient();
}

}  // namespace engine

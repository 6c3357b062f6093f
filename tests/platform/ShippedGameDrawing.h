#pragma once

#include <filesystem>
#include <string>

#include "TestDirectory.h"
#include "engine/Engine.h"
#include "engine/render/FontData.h"
#include "engine/render/ModelData.h"
#include "engine/render/RenderContent.h"
#include "engine/render/SceneRenderer.h"

// The shipped game run headless and drawn as the window draws it: an engine over the shipped
// assets with a test folder of its own as home, and a renderer given the baked digit models and
// glyph atlas the window gives it.
inline engine::EngineConfig ShippedGameConfig(const std::string& tag) {
    const std::filesystem::path work = TestDirectory(tag);
    std::filesystem::remove_all(work);
    engine::EngineConfig config;
    config.resourceRoots = {DR_ASSETS_DIR};
    config.homeDirectory = work / "home";
    config.echoLog = false;
    return config;
}

inline void AddBakedContent(engine::SceneRenderer& renderer) {
    const std::filesystem::path baked = DR_BAKED_DIR;
    for (const std::filesystem::path& file : engine::RenderContent::Global().bakedModels()) {
        const engine::ModelData model = engine::ModelData::Load(baked / file);
        for (std::size_t i = 0; i < model.meshes.size(); ++i) renderer.meshes().Add(model.meshNames[i], model.meshes[i]);
    }
    renderer.SetFont(engine::FontData::Load(baked / "Fonts/UiFont.json"));
}

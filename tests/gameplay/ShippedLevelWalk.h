#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>

#include "TestDirectory.h"
#include "core/GlobalSettingsHolder.h"
#include "core/level/LevelBrain.h"
#include "engine/Engine.h"

// Loads the shipped gameplay scene and hands every level of the shipped list to `visit` in
// turn, each freshly built by the level manager as the game builds it.
inline void ForEachShippedLevel(const std::string& tag,
                                const std::function<void(engine::Engine&, std::size_t level)>& visit) {
    engine::EngineConfig config;
    config.resourceRoots = {DR_ASSETS_DIR};
    config.homeDirectory = TestDirectory(tag);
    std::filesystem::remove_all(config.homeDirectory);
    config.echoLog = false;
    engine::Engine engine(config);
    engine.LoadScene("SampleScene");
    for (int i = 0; i < 3; ++i) engine.Step(1.0f / 30.0f);
    auto& levels = Ostrale::Core::Level::LevelBrain::Require();
    const std::size_t count = GlobalSettingsHolder::LevelSettings()->Levels.size();
    for (std::size_t level = 0; level < count; ++level) {
        visit(engine, level);
        levels.LoadNextLevel();
        engine.Step(1.0f / 30.0f);
    }
}

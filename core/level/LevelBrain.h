#pragma once

#include <memory>

#include "core/EventBrain.h"
#include "core/LevelSettings.h"
#include "core/Singleton.h"
#include "core/level/LevelData.h"
#include "engine/Handle.h"
#include "engine/SceneObject.h"

namespace Ostrale::Core::Level {

using LevelHandler = EventBrain::LevelHandler;

// Builds the current level from its description, tears it down, rebuilds it, moves on to the
// next one and starts play. The levels are the level settings' list, played in order and
// looped; the current position and the level number persist through PrefsBrain.
class LevelBrain : public Helpers::Singleton<LevelBrain> {
public:
    std::shared_ptr<LevelData> currentLevel;
    bool isLevelStarted = false;
    engine::Handle<engine::SceneObject> currentLevelObject;
    // Shown and hidden by the player during the boss fight; set by the level designer.
    engine::Handle<engine::SceneObject> tapToHit;

    LevelHandler OnLevelStarted;  // declared for subscribers; nothing fires it
    LevelHandler OnLevelBeforeInitialize;
    LevelHandler OnLevelInitialized;
    LevelHandler OnLevelBeforeDestroy;
    LevelHandler OnLevelDestroyed;

    // Builds the level at the stored index. A stored index outside the list builds the first
    // level (with a warning, and stores 0); an empty list or an empty entry is an error that
    // names "Level Settings".
    void InitializeBrain();
    void LoadSameLevel(bool loadSameLevel, bool start);
    void LoadNextLevel();
    void StartLevel();

private:
    void SpawnAwakeLevel(int levelId);
    void SetLevel(std::shared_ptr<LevelData> targetLevel);
    std::shared_ptr<LevelData> SetNextLevel();
    void InitializeLevel();
    void DestroyLevel();
    std::shared_ptr<LevelSettings> _LevelSettings() const;
    int StartUpIndex(const LevelSettings& settings, int stored);
    std::string Where(const LevelSettings& settings, const std::string& field) const;
};

}  // namespace Ostrale::Core::Level

#include "core/level/LevelBrain.h"

#include <glm/gtc/quaternion.hpp>
#include <limits>
#include <stdexcept>
#include <string>

#include "core/GameBrain.h"
#include "core/GlobalSettingsHolder.h"
#include "core/PrefsBrain.h"
#include "core/states/GamePlayState.h"
#include "engine/Engine.h"
#include "engine/TypeRegistry.h"
#include "engine/services/AnalyticsService.h"
#include "engine/services/NavigationSystem.h"

namespace Ostrale::Core::Level {

// A missing asset is reported here rather than followed as an empty reference.
std::shared_ptr<LevelSettings> LevelBrain::_LevelSettings() const {
    std::shared_ptr<LevelSettings> settings = GlobalSettingsHolder::LevelSettings();
    if (!settings)
        throw std::runtime_error(std::string("[LevelBrain] Level Settings not found at resource path '") +
                                 GlobalSettingsHolder::kLevelSettingsPath + "'");
    return settings;
}

void LevelBrain::InitializeBrain() {
    SpawnAwakeLevel(StartUpIndex(*_LevelSettings(), PrefsBrain::Require().LevelIndex()));
}

// The file and field a designer mends, for a fault of the settings the game meets at start-up.
std::string LevelBrain::Where(const LevelSettings& settings, const std::string& field) const {
    if (settings.resourcePath().empty()) return " (field '" + field + "')";
    return " (" + engine().resources().DisplayName(settings.resourcePath()) + ", field '" + field + "')";
}

int LevelBrain::StartUpIndex(const LevelSettings& settings, int stored) {
    const int count = static_cast<int>(settings.Levels.size());
    if (count == 0) throw std::runtime_error("[LevelBrain] Level Settings has no levels" + Where(settings, "Levels"));
    int index = stored;
    if (index < 0 || index >= count) {
        engine().log().Warning("[LevelBrain] Stored level index " + std::to_string(stored) +
                               " is outside Level Settings (" + std::to_string(count) +
                               " levels); building level 0");
        // Stored too, so that moving on goes to the second level and not to the first again.
        PrefsBrain::Require().SetLevelIndex(0);
        index = 0;
    }
    if (!settings.Levels[static_cast<std::size_t>(index)])
        throw std::runtime_error("[LevelBrain] Level Settings entry " + std::to_string(index) + " is empty" +
                                 Where(settings, "Levels[" + std::to_string(index) + "]"));
    return index;
}

void LevelBrain::SpawnAwakeLevel(int levelId) {
    SetLevel(_LevelSettings()->Levels[static_cast<std::size_t>(levelId)]);
    DestroyLevel();
    InitializeLevel();
}

void LevelBrain::SetLevel(std::shared_ptr<LevelData> targetLevel) {
    isLevelStarted = false;
    currentLevel = std::move(targetLevel);
}

void LevelBrain::InitializeLevel() {
    // Checked before anything fires: there is nothing to build from.
    if (!currentLevel) throw std::runtime_error("[LevelBrain] Current Level is Null");
    if (!currentLevel->prefab)
        throw std::runtime_error("[LevelBrain] Level Prefab is Null. Level : " + currentLevel->levelName);

    OnLevelBeforeInitialize.Fire();
    engine::SceneObject& built = engine().scene().Instantiate(*currentLevel->prefab, glm::vec3(0.0f),
                                                              glm::quat(1.0f, 0.0f, 0.0f, 0.0f), nullptr);
    currentLevelObject = &built;
    if (currentLevel->useNavmesh) {
        if (!currentLevel->levelNavmesh)
            throw std::runtime_error("[LevelBrain] Level Navmesh Data is Null. Level : " + currentLevel->levelName);
        auto& navigation = engine().System<engine::NavigationSystem>();
        navigation.RemoveAllData();
        navigation.AddData(currentLevel->levelNavmesh);
    }
    OnLevelInitialized.Fire();
}

void LevelBrain::DestroyLevel() {
    if (!currentLevelObject) return;
    OnLevelBeforeDestroy.Fire();
    // A handler of the event above may have destroyed it already.
    if (engine::SceneObject* level = currentLevelObject.Get()) engine().scene().Destroy(*level, true);
    currentLevelObject.Reset();
    OnLevelDestroyed.Fire();
}

// An index that cannot move to a valid next position (the last one, one beyond the list, a
// negative one from a damaged store) wraps to the first level. Computed wide so that the
// largest int does not overflow. An empty entry is passed over: stored, it would leave the
// player on the level just played and fail every later start on it.
std::shared_ptr<LevelData> LevelBrain::SetNextLevel() {
    const auto& levels = _LevelSettings()->Levels;
    const long long next = static_cast<long long>(PrefsBrain::Require().LevelIndex()) + 1;
    const long long count = static_cast<long long>(levels.size());
    int index = (next >= 0 && next < count) ? static_cast<int>(next) : 0;
    for (long long tried = 1; tried < count && !levels[static_cast<std::size_t>(index)]; ++tried) {
        const int after = static_cast<int>((index + 1) % count);
        engine().log().Warning("[LevelBrain] Level Settings entry " + std::to_string(index) + " is empty" +
                               Where(*_LevelSettings(), "Levels[" + std::to_string(index) + "]") +
                               "; moving on to entry " + std::to_string(after));
        index = after;
    }
    PrefsBrain::Require().SetLevelIndex(index);
    if (levels.empty()) return nullptr;
    return levels[static_cast<std::size_t>(index)];
}

void LevelBrain::LoadNextLevel() {
    std::shared_ptr<LevelData> next = SetNextLevel();
    if (!next) return;
    if (currentLevel && currentLevel->levelNameType == Enum_LevelType::Id) {
        PrefsBrain& prefs = PrefsBrain::Require();
        const int number = prefs.LevelNumber();
        // The number stops at the largest int rather than wrapping to a negative one.
        if (number < std::numeric_limits<int>::max()) prefs.SetLevelNumber(number + 1);
    }
    SetLevel(std::move(next));
    DestroyLevel();
    InitializeLevel();
}

void LevelBrain::LoadSameLevel(bool loadSameLevel, bool start) {
    isLevelStarted = false;
    if (loadSameLevel) {
        DestroyLevel();
        InitializeLevel();
    }
    if (start) StartLevel();
}

void LevelBrain::StartLevel() {
    if (isLevelStarted) return;
    const std::string progression = "Level_" + std::to_string(PrefsBrain::Require().LevelNumber());
    engine().System<engine::AnalyticsService>().ProgressionEvent(engine::ProgressionStatus::Start, progression);
    GameBrain::Require().SetState(States::GamePlayState::Instance());
    isLevelStarted = true;
}

}  // namespace Ostrale::Core::Level

ENGINE_REFLECT(Ostrale::Core::Level::LevelBrain, "LevelBrain") {
    using Ostrale::Core::Level::LevelBrain;
    ENGINE_FIELDS(type, currentLevel, isLevelStarted, currentLevelObject, tapToHit)
        .Operation("InitializeBrain", &LevelBrain::InitializeBrain)
        .Operation("LoadNextLevel", &LevelBrain::LoadNextLevel)
        .Operation("StartLevel", &LevelBrain::StartLevel);
}

/*
 * Brings one level of the list to the moment just after the start button is pressed, and answers
 * simple questions about the list itself. Start builds an engine from the Config, checks the
 * index, writes the level and upgrades into the engine's preferences, loads the scene, steps
 * through the menu and presses start. From then on the caller advances frames with Step and polls
 * Won and Lost. The engine is made in Start, so Start comes before Step, player or boss. The
 * static list queries need no session: each runs a short-lived engine of its own.
 */
#include "designer/LevelSession.h"

#include "core/GameBrain.h"
#include "core/GlobalSettingsHolder.h"
#include "core/LevelSettings.h"
#include "core/PrefsBrain.h"
#include "core/level/LevelData.h"
#include "core/states/LevelFailedState.h"
#include "core/states/LevelSuccessState.h"
#include "engine/Engine.h"
#include "engine/ui/PressNamed.h"
#include "fight/EnemiesScript.h"
#include "gameplay/CharacterScript.h"
#include "ui/UpgradeManager.h"

namespace {

engine::EngineConfig EngineConfigOf(const LevelSession::Config& config) {
    engine::EngineConfig engineConfig;
    engineConfig.resourceRoots = config.roots;
    engineConfig.homeDirectory = config.home;
    engineConfig.seed = config.seed;
    engineConfig.echoLog = false;
    return engineConfig;
}

// The text the level shows when the list is played from a fresh start: an Id level counts
// the Id levels up to it.
std::string TitleOf(const Ostrale::Core::LevelSettings& settings, int index) {
    // The index must be in range and its entry not null; Start checks both before it asks for the
    // title.
    const auto& level = *settings.Levels[static_cast<std::size_t>(index)];
    switch (level.levelNameType) {
        case Enum_LevelType::Bonus: return level.levelName;
        case Enum_LevelType::Name: return "Level " + level.levelName;
        case Enum_LevelType::Id: break;
    }
    // For a list of Id, Bonus, Id and index 2, the count starts at 1, the first Id raises it to 2
    // and the Bonus is passed over, giving "Level 2".
    int number = 1;
    for (int i = 0; i < index; ++i) {
        const auto& earlier = settings.Levels[static_cast<std::size_t>(i)];
        if (earlier && earlier->levelNameType == Enum_LevelType::Id) ++number;
    }
    return "Level " + std::to_string(number);
}

}  // namespace

LevelSession::LevelSession(Config config) : config_(std::move(config)) {}

// Defined here because the header only forward-declares engine::Engine, and unique_ptr needs the
// complete type to destroy it.
LevelSession::~LevelSession() = default;

int LevelSession::LevelCount(const Config& config) {
    engine::Engine engine(EngineConfigOf(config));
    const auto settings = GlobalSettingsHolder::LevelSettings();
    return settings ? static_cast<int>(settings->Levels.size()) : 0;
}

std::vector<std::string> LevelSession::LevelPaths(const Config& config) {
    engine::Engine engine(EngineConfigOf(config));
    std::vector<std::string> paths;
    // An empty entry still adds a string, so position i of the result is always level index i.
    if (const auto settings = GlobalSettingsHolder::LevelSettings())
        for (const auto& level : settings->Levels) paths.push_back(level ? level->resourcePath() : std::string());
    return paths;
}

std::vector<std::string> LevelSession::LevelTemplates(const Config& config) {
    engine::Engine engine(EngineConfigOf(config));
    std::vector<std::string> paths;
    if (const auto settings = GlobalSettingsHolder::LevelSettings())
        for (const auto& level : settings->Levels)
            paths.push_back(level && level->prefab ? level->prefab->resourcePath() : std::string());
    return paths;
}

void LevelSession::Start() {
    engine_ = std::make_unique<engine::Engine>(EngineConfigOf(config_));
    if (config_.onEngine) config_.onEngine(*engine_);
    // This wraps whatever handler is in place after onEngine ran, so one installed by that
    // callback is still called, and called first. Only the first message is kept, because later
    // errors are often consequences of it.
    engine_->onError = [this, previous = std::move(engine_->onError)](const std::string& where,
                                                                     const std::string& message) {
        if (previous) previous(where, message);
        if (firstError_.empty()) firstError_ = message;
    };
    const auto settings = GlobalSettingsHolder::LevelSettings();
    // The index counts from 0 but the messages count from 1, so index 0 is reported as level 1.
    if (!settings || config_.levelIndex < 0 || config_.levelIndex >= static_cast<int>(settings->Levels.size()))
        throw DesignError("no level " + std::to_string(config_.levelIndex + 1) + " in the level list");
    const auto& level = settings->Levels[static_cast<std::size_t>(config_.levelIndex)];
    if (!level) throw DesignError("level " + std::to_string(config_.levelIndex + 1) + " of the level list is empty");
    levelPath_ = level->resourcePath();
    title_ = TitleOf(*settings, config_.levelIndex);

    // Only in memory: a session never saves the store, so the player's progress is untouched.
    engine_->preferences().SetInt(Ostrale::Core::PrefsBrain::KEY_LEVELINDEX, config_.levelIndex);
    // Upgrades of 0 or below leave the stored ones in force. They are written before LoadScene so
    // that whatever the load creates can already read them.
    if (config_.startNumber > 0) engine_->preferences().SetInt(UpgradeManager::KEY_STARTNUMBER, config_.startNumber);
    if (config_.kickPower > 0.0f) engine_->preferences().SetFloat(UpgradeManager::KEY_KICKPOWER, config_.kickPower);
    engine_->LoadScene("SampleScene");
    for (int i = 0; i < kMenuFrames; ++i) Step();
    // What the game refused while it built the level is the cause of anything missing after.
    if (!firstError_.empty()) throw DesignError(levelPath_ + " could not be built: " + firstError_);
    if (!CharacterScript::Instance()) throw DesignError(levelPath_ + ": the level has no player");
    if (!player().enemiesScript) throw DesignError(levelPath_ + ": the player has no boss (enemiesScript)");
    // Pressed only after the checks above, so a level without a player or boss fails with its own
    // message instead of partway through a run.
    if (!engine::PressNamed(engine_->scene(), "StartButton"))
        throw DesignError(levelPath_ + ": the main menu shows no start button");
}

void LevelSession::Step() {
    engine_->Step(config_.dt);
    if (config_.afterStep) config_.afterStep(*engine_);
}

CharacterScript& LevelSession::player() const { return CharacterScript::Require(); }

// Dereferences the player's boss without a check; Start has thrown already if it was not set.
EnemiesScript& LevelSession::boss() const { return *player().enemiesScript.Get(); }

bool LevelSession::Won() const {
    // Without a GameBrain both Won and Lost are false, the same answer as for a fight still
    // undecided.
    auto* brain = Ostrale::Core::GameBrain::Instance();
    return brain && brain->stateBrain().currentState() == Ostrale::Core::States::LevelSuccessState::Instance();
}

bool LevelSession::Lost() const {
    auto* brain = Ostrale::Core::GameBrain::Instance();
    return brain && brain->stateBrain().currentState() == Ostrale::Core::States::LevelFailedState::Instance();
}

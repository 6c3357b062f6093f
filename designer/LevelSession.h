#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine {
class Engine;
}  // namespace engine
class CharacterScript;
class EnemiesScript;

// A design tool could not do what it was asked (no such level, a level without a player or a
// boss, a route that does not fit the level); the message says which.
class DesignError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One level of the shipped game, running headless in the real gameplay scene, brought to the
// same moment every time: the level built at its place in the level list, a few frames of the
// main menu, then the start button pressed. The balance survey and the bot both start here,
// so the obstacles' animations stand at the same phase when the player sets off.
class LevelSession {
public:
    struct Config {
        std::vector<std::filesystem::path> roots;  // the shipped assets first
        std::filesystem::path home;                // where the preferences are read from
        std::uint64_t seed = 0;
        float dt = 1.0f / 30.0f;
        int levelIndex = 0;
        // The player's upgrades for this session instead of the home's (0: as stored there).
        int startNumber = 0;
        float kickPower = 0.0f;
        // Called once the engine exists, before the gameplay scene loads (to attach a trace).
        std::function<void(engine::Engine&)> onEngine;
        // Called after every frame, the menu's included (to draw or watch the run).
        std::function<void(engine::Engine&)> afterStep;
    };

    // Frames the main menu runs before the start button is pressed.
    static constexpr int kMenuFrames = 10;

    explicit LevelSession(Config config);
    LevelSession(const LevelSession&) = delete;
    LevelSession& operator=(const LevelSession&) = delete;
    ~LevelSession();

    // The number of levels in the level list of these roots.
    static int LevelCount(const Config& config);
    // The level descriptions' resource paths of that list, in order ("" for an empty entry).
    static std::vector<std::string> LevelPaths(const Config& config);
    // The template each of those levels builds (its `prefab`), "" where there is none.
    static std::vector<std::string> LevelTemplates(const Config& config);

    // Loads the gameplay scene with the level built and presses start. Throws DesignError
    // (and the engine's DataError for broken data).
    void Start();
    void Step();

    engine::Engine& engine() { return *engine_; }
    float dt() const { return config_.dt; }
    CharacterScript& player() const;
    EnemiesScript& boss() const;
    // The level description's resource path and the text the level shows.
    const std::string& levelPath() const { return levelPath_; }
    const std::string& title() const { return title_; }
    bool Won() const;
    bool Lost() const;
    // The first error the game caught at a callback boundary, empty if none: broken data met
    // while the level is built (a reference the template lacks) shows only there.
    const std::string& firstError() const { return firstError_; }

private:
    Config config_;
    std::unique_ptr<engine::Engine> engine_;
    std::string levelPath_;
    std::string title_;
    std::string firstError_;
};

/*
 * Sets up a running game around the shipped player and gives tests short ways to drive it and read
 * what it shows. SetUp builds the engine, then the state machine, then a small UI holding the
 * upgrade manager; a test calls SpawnPlayer before using helpers that read the player. Frames
 * advances the engine and the state machine together, and queued taps or number changes are
 * followed through it. The remaining helpers read the digit rows, animations, collider and
 * collected log lines without changing them.
 */
#pragma once

#include "TestDirectory.h"
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "core/states/GamePlayState.h"
#include "core/states/StateBrain.h"
#include "engine/Engine.h"
#include "engine/ObjectTemplate.h"
#include "engine/SceneObject.h"
#include "engine/animation/AnimationController.h"
#include "engine/animation/AnimationState.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/Image.h"
#include "gameplay/CharacterScript.h"
#include "gameplay/NumberScript.h"
#include "gameplay/SwerveMovement.h"
#include "ui/UpgradeManager.h"

// An engine of its own over the shipped assets and tests/data/player, a state machine to
// enter gameplay with, the economy with its fight panel, and the shipped player template.
class PlayerTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 30.0f;
    using Digits = std::vector<std::pair<int, int>>;  // (row, digit) of every visible model

    void SetUp() override {
        home_ = TestDirectory("player");
        // Wiped before the engine is made, so nothing saved by an earlier run can be loaded.
        std::filesystem::remove_all(home_);
        lines_.clear();
        errors_.clear();
        engine::EngineConfig config;
        config.resourceRoots = {DR_ASSETS_DIR, std::filesystem::path(DR_TEST_DATA_DIR) / "player"};
        config.homeDirectory = home_;
        config.echoLog = false;
        engine_ = std::make_unique<engine::Engine>(config);
        // An error lands in both lists: lines_ holds the whole log, errors_ only its errors.
        engine_->log().AddSink([this](engine::LogLevel level, const std::string& text) {
            lines_.push_back(text);
            if (level == engine::LogLevel::Error) errors_.push_back(text);
        });
        states_ = std::make_unique<Ostrale::Core::States::StateBrain>();
        MakeUpgrades();
    }
    // The engine goes before the state machine, and the home directory is deleted only when the
    // engine that uses it is gone. The raw player and upgrade pointers are dead from here on.
    void TearDown() override {
        engine_.reset();
        states_.reset();
        std::filesystem::remove_all(home_);
    }

    engine::Engine& engine() { return *engine_; }
    engine::Scene& scene() { return engine_->scene(); }

    void MakeUpgrades() {
        engine::SceneObject& ui = scene().CreateObject("UI");
        // Kept inactive while the panel and bars are attached, so that the manager finds its
        // fields filled when activation starts it.
        ui.SetActive(false);
        upgrades_ = &ui.CreateComponent<UpgradeManager>();
        upgrades_->bossFightUI = &scene().CreateObject("BossFight", &ui);
        upgrades_->tapBar = &scene().CreateObject("TapBar", &ui).CreateComponent<engine::Image>();
        upgrades_->playerHealthBar = &scene().CreateObject("PlayerBar", &ui).CreateComponent<engine::Image>();
        upgrades_->enemyHealthBar = &scene().CreateObject("EnemyBar", &ui).CreateComponent<engine::Image>();
        ui.SetActive(true);
    }

    // Must come before Show, Row, Shown and the other helpers that go through player_. A second
    // call makes them look at the newer player. The quaternion is the identity, with w written
    // first.
    CharacterScript& SpawnPlayer(const glm::vec3& at = glm::vec3(0.0f)) {
        engine::TemplateRef player = engine_->resources().LoadTemplate("Player/Player");
        engine::SceneObject& object = scene().Instantiate(*player, at, glm::quat(1, 0, 0, 0));
        player_ = object.FindComponent<CharacterScript>();
        return *player_;
    }

    // A template written in the test, for pieces whose editor values a case chooses.
    engine::SceneObject& Build(const nlohmann::json& root) {
        // The caller passes only the root object; the surrounding document with its "root" key is
        // added here and compiled from text like any template source.
        const engine::TemplateRef made =
            engine_->resources().CompileTemplate("test", nlohmann::json{{"root", root}}.dump());
        return scene().Instantiate(*made);
    }

    // Frames of the whole game: the engine's, then the state machine's frame tick.
    void Frames(int count, float dt = kFrame) {
        // The order matters to what a test sees: state code runs after the engine's step and so
        // reacts to that same frame.
        for (int i = 0; i < count; ++i) {
            engine_->Step(dt);
            states_->UpdateState();
        }
    }
    // Ticks the state machine once without an engine step, so the state is entered before any game
    // time passes.
    void EnterGameplay() {
        states_->SetState(Ostrale::Core::States::GamePlayState::Instance());
        states_->UpdateState();
    }
    // The six frames are 0.2 s at the default length, giving the display time to change its digits
    // before a test reads them.
    void Show(int number) {
        player_->SetNumber(number);
        player_->CheckMyNumber();
        Frames(6);
    }

    // The position in a list is the digit itself, 0 to 9. Any row other than 0, 1 or 2 gives the
    // fourth list.
    const std::vector<CharacterScript::ObjectHandle>& List(int row) const {
        switch (row) {
            case 0: return player_->firstRowList;
            case 1: return player_->secondRowList;
            case 2: return player_->thirdRowList;
            default: return player_->fourthRowList;
        }
    }
    // Valid for rows 0 to 3 only, with no check. The first dereference reaches the handle, the
    // second the object.
    engine::SceneObject& Row(int row) const {
        const CharacterScript::ObjectHandle* rows[] = {&player_->firstRow, &player_->secondRow, &player_->thirdRow,
                                                      &player_->fourthRow};
        return **rows[row];
    }
    // Pairs come out sorted by row, then digit: a 5 in row 0 and a 3 in row 1 give (0, 5), (1, 3).
    // A row with two active models gives two pairs, so leftovers of an earlier number show up.
    Digits Shown() const {
        Digits shown;
        for (int row = 0; row < 4; ++row) {
            // Digits are tested by their own flag, which stays set when only their row is switched
            // off, so hidden rows have to be skipped first.
            if (!Row(row).activeSelf()) continue;
            for (int digit = 0; digit < 10; ++digit)
                if (List(row)[static_cast<std::size_t>(digit)]->activeSelf()) shown.emplace_back(row, digit);
        }
        return shown;
    }
    engine::AnimationController& Animator(int row, int digit) const {
        return *List(row)[static_cast<std::size_t>(digit)]->FindComponent<engine::AnimationController>();
    }
    // Empty when the animator has no current state, so a test can compare names without a null
    // check.
    std::string StateOf(int row, int digit) const {
        const engine::AnimationState* state = Animator(row, digit).currentState();
        return state ? state->name : "";
    }
    glm::vec3 BoxSize() const { return player_->object().FindComponent<engine::BoxCollider>()->size; }
    SwerveMovement& Movement() const { return *player_->object().FindComponent<SwerveMovement>(); }

    // Without a game brain in these scenes, every fail report ends, 2.5 s later, in the error
    // of the missing brain: counting those counts the reports.
    int FailReports() const {
        // A report shows up here only after its 2.5 s have been stepped, which is 75 frames at the
        // default length; counting earlier misses it.
        return static_cast<int>(std::count_if(errors_.begin(), errors_.end(), [](const std::string& e) {
            return e.find("GameBrain") != std::string::npos;
        }));
    }
    // Counts lines equal to the whole text, not lines that merely contain it.
    int Lines(const std::string& text) const {
        return static_cast<int>(std::count(lines_.begin(), lines_.end(), text));
    }
    // Only queues the press and release; they take effect when frames are stepped. Both are queued
    // together, with no frame between them. The default point is the middle of a 720 by 1280
    // screen.
    void Tap(glm::vec2 at = {360, 640}) {
        engine::Input& input = engine_->System<engine::Input>();
        input.QueueEvent(engine::PointerPhase::Down, at);
        input.QueueEvent(engine::PointerPhase::Up, at);
    }

    std::filesystem::path home_;
    std::unique_ptr<engine::Engine> engine_;
    std::unique_ptr<Ostrale::Core::States::StateBrain> states_;
    // Both point at components owned by the scene; player_ stays null until SpawnPlayer has run.
    UpgradeManager* upgrades_ = nullptr;
    CharacterScript* player_ = nullptr;
    std::vector<std::string> lines_, errors_;
};

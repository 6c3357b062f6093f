#pragma once

#include "TestDirectory.h"
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

// An engine of its own for each test over the shipped assets with tests/data/ui on top (its
// own levels, UI settings and a scene holding the services, the shipped UI template and a bare
// player), preferences in a fresh temporary directory, warnings and errors collected.
class UITest : public ::testing::Test {
protected:
    void SetUp() override {
        home_ = TestDirectory("ui");
        std::filesystem::remove_all(home_);
        MakeEngine();
    }
    void TearDown() override {
        engine_.reset();
        std::filesystem::remove_all(home_);
    }

    // A new engine over the same preferences file (the old one goes first): a later run.
    void MakeEngine() {
        engine_.reset();
        engine::EngineConfig config;
        config.resourceRoots = {DR_ASSETS_DIR, std::filesystem::path(DR_TEST_DATA_DIR) / "ui"};
        config.homeDirectory = home_;
        config.echoLog = false;
        engine_ = std::make_unique<engine::Engine>(config);
        errors_.clear();
        warnings_.clear();
        engine_->log().AddSink([this](engine::LogLevel level, const std::string& text) {
            if (level == engine::LogLevel::Error) errors_.push_back(text);
            if (level == engine::LogLevel::Warning) warnings_.push_back(text);
        });
    }

    // A new engine with no preferences file, as on a fresh install.
    void FreshInstall() {
        engine_.reset();
        std::filesystem::remove_all(home_);
        MakeEngine();
    }

    // Loads the test scene and runs its first frame (the main menu is entered on the next).
    void LoadUIScene() {
        engine_->LoadScene("UIScene");
        Steps(2);
    }

    engine::Engine& engine() { return *engine_; }
    engine::Scene& scene() { return engine_->scene(); }
    void Steps(int count, float dt = 1.0f / 30.0f) {
        for (int i = 0; i < count; ++i) engine_->Step(dt);
    }
    engine::SceneObject& Find(const std::string& path) {
        engine::SceneObject* found = scene().FindByPath(path);
        if (!found) throw std::runtime_error("no object at " + path);
        return *found;
    }
    std::string TextAt(const std::string& path) { return Find(path).FindComponent<engine::Text>()->text; }
    bool Click(const std::string& path) { return Find(path).FindComponent<engine::Button>()->Click(); }

    // Errors of everything but the bare test player, whose missing digit rows it reports.
    std::vector<std::string> UIErrors() const {
        std::vector<std::string> own;
        for (const std::string& error : errors_)
            if (error.find("[CharacterScript]") == std::string::npos) own.push_back(error);
        return own;
    }

    std::filesystem::path home_;
    std::unique_ptr<engine::Engine> engine_;
    std::vector<std::string> errors_, warnings_;
};

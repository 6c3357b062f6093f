/*
 * Gives each test a running engine, scratch preferences and a record of what happened. Setup
 * builds the engine, empties the shared journal and adds a log sink that copies error lines into
 * errors_; the test then adds objects, steps frames and reads the journal or the errors.
 */
#pragma once

#include "TestDirectory.h"
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "TestBehaviours.h"
#include "engine/Engine.h"

// An engine of its own for each test, reading resources from tests/data/engine and keeping
// its preferences in a fresh temporary directory.
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        home_ = TestDirectory("test");
        std::filesystem::remove_all(home_);
        engine::EngineConfig config;
        config.resourceRoots = {std::filesystem::path(DR_TEST_DATA_DIR) / "engine"};
        config.homeDirectory = home_;
        config.echoLog = false;
        engine_ = std::make_unique<engine::Engine>(config);
        Recorder::Journal().clear();
        // Added after construction, so errors logged while the engine starts are not collected.
        engine_->log().AddSink([this](engine::LogLevel level, const std::string& text) {
            if (level == engine::LogLevel::Error) errors_.push_back(text);
        });
    }
    void TearDown() override {
        // errors_ is declared after engine_ and would be destroyed first; resetting here keeps it
        // alive for the sink while the engine shuts down.
        engine_.reset();
        std::filesystem::remove_all(home_);
    }
    engine::Engine& engine() { return *engine_; }
    engine::Scene& scene() { return engine_->scene(); }
    void Steps(int count, float dt = 1.0f / 30.0f) {
        for (int i = 0; i < count; ++i) engine_->Step(dt);
    }
    Recorder& AddRecorder(const std::string& name, engine::SceneObject* parent = nullptr) {
        return scene().CreateObject(name, parent).CreateComponent<Recorder>();
    }
    std::vector<std::string>& journal() { return Recorder::Journal(); }

    std::filesystem::path home_;
    std::unique_ptr<engine::Engine> engine_;
    std::vector<std::string> errors_;
};

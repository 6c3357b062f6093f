#pragma once

#include "TestDirectory.h"
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "CoreProbes.h"
#include "engine/Engine.h"
#include "engine/services/AnalyticsService.h"

// An engine of its own for each test over tests/data/core, with optional overlay roots from
// tests/data/core/overlays, preferences in a fresh temporary directory, and every log line,
// caught error and analytics event collected.
class CoreTest : public ::testing::Test {
protected:
    void SetUp() override { Start({}); }
    void TearDown() override {
        engine_.reset();
        std::filesystem::remove_all(home_);
    }

    // Starts over with a new engine (the old one goes first) reading these overlays too.
    void Start(const std::vector<std::string>& overlays) {
        engine_.reset();
        const std::filesystem::path data = std::filesystem::path(DR_TEST_DATA_DIR) / "core";
        home_ = TestDirectory("core");
        std::filesystem::remove_all(home_);
        engine::EngineConfig config;
        config.resourceRoots = {data};
        for (const std::string& overlay : overlays) config.resourceRoots.push_back(data / "overlays" / overlay);
        config.homeDirectory = home_;
        config.echoLog = false;
        engine_ = std::make_unique<engine::Engine>(config);
        StartUpProbe::Journal().clear();
        lines_.clear();
        errors_.clear();
        warnings_.clear();
        analytics_.clear();
        engine_->log().AddSink([this](engine::LogLevel level, const std::string& text) {
            lines_.push_back(text);
            if (level == engine::LogLevel::Error) errors_.push_back(text);
            if (level == engine::LogLevel::Warning) warnings_.push_back(text);
        });
        engine_->System<engine::AnalyticsService>().onEvent = [this](engine::ProgressionStatus status,
                                                                      const std::string& progression) {
            analytics_.push_back(std::string(engine::ProgressionStatusName(status)) + " " + progression);
        };
    }

    engine::Engine& engine() { return *engine_; }
    engine::Scene& scene() { return engine_->scene(); }
    void Steps(int count, float dt = 1.0f / 30.0f) {
        for (int i = 0; i < count; ++i) engine_->Step(dt);
    }
    std::vector<std::string>& probes() { return StartUpProbe::Journal(); }

    std::filesystem::path home_;
    std::unique_ptr<engine::Engine> engine_;
    std::vector<std::string> lines_, errors_, warnings_, analytics_;
};

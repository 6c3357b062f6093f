#pragma once

#include "TestDirectory.h"
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"

// An engine of its own for each test. Resources come from tests/data/services (templates,
// clips) with one case folder laid over it (its pool or sound descriptions); errors caught at
// a callback boundary are collected.
class ServicesTest : public ::testing::Test {
protected:
    void StartEngine(const std::string& caseFolder = "") {
        home_ = TestDirectory("services");
        std::filesystem::remove_all(home_);
        const std::filesystem::path data = std::filesystem::path(DR_TEST_DATA_DIR) / "services";
        engine::EngineConfig config;
        config.resourceRoots = {data};
        if (!caseFolder.empty()) config.resourceRoots.push_back(data / "cases" / caseFolder);
        config.homeDirectory = home_;
        config.echoLog = false;
        engine_ = std::make_unique<engine::Engine>(config);
        engine_->onError = [this](const std::string&, const std::string& message) {
            errors_.push_back(message);
        };
    }
    void TearDown() override {
        engine_.reset();
        if (!home_.empty()) std::filesystem::remove_all(home_);
    }

    engine::Engine& engine() { return *engine_; }
    engine::Scene& scene() { return engine_->scene(); }
    void Steps(int count, float dt = 0.1f) {
        for (int i = 0; i < count; ++i) engine_->Step(dt);
    }

    std::filesystem::path home_;
    std::unique_ptr<engine::Engine> engine_;
    std::vector<std::string> errors_;
};

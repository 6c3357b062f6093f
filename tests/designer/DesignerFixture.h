#pragma once

#include <gtest/gtest.h>

#include <filesystem>

#include "TestDirectory.h"
#include "designer/LevelSession.h"

// Sessions of the shipped game, or of small fixture levels laid over it, in a fresh home of
// the test's own (start number 1, kick power 3.2).
class DesignerTest : public ::testing::Test {
protected:
    void SetUp() override {
        home_ = TestDirectory("designer");
        std::filesystem::remove_all(home_);
        std::filesystem::create_directories(home_);
    }
    void TearDown() override { std::filesystem::remove_all(home_); }

    LevelSession::Config Shipped(int index) const {
        LevelSession::Config config;
        config.roots = {DR_ASSETS_DIR};
        config.home = home_;
        config.levelIndex = index;
        return config;
    }
    LevelSession::Config Fixture(int index) const {
        LevelSession::Config config = Shipped(index);
        config.roots.push_back(std::filesystem::path(DR_TEST_DATA_DIR) / "designer" / "fixtures");
        return config;
    }

private:
    std::filesystem::path home_;
};

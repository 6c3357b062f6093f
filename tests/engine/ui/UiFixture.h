/*
 * Gives UI tests a loaded UiMenu scene that has run one frame, and a lookup of components by
 * object path that fails the test when there is none.
 */
#pragma once

#include <filesystem>
#include <string>

#include "engine/EngineFixture.h"

// Loads the UI test scene from its own resource root.
class UiTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Has to come before LoadScene, which finds the scene through this root.
        engine().resources().roots().AddRoot(std::filesystem::path(DR_TEST_DATA_DIR) / "engine" / "ui");
        engine().LoadScene("UiMenu");
        engine().Step(1.0f / 30.0f);
    }
    template <class T>
    T& Find(const std::string& path) {
        engine::SceneObject* object = scene().FindByPath(path);
        EXPECT_NE(object, nullptr) << path;
        T* component = object ? object->FindComponent<T>() : nullptr;
        EXPECT_NE(component, nullptr) << path;
        return *component;
    }
};

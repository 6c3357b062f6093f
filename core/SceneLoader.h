#pragma once

#include "engine/Behaviour.h"
#include "engine/Handle.h"
#include "engine/Routine.h"
#include "engine/ui/Image.h"

// The boot scene's loader: brings in the gameplay scene "SampleScene" in the background
// behind a fill bar, then lets it replace the boot scene. It uses none of the game's services.
//
// The bar moves toward the load's progress by at most the frame's delta time, so it fills at
// no more than 1.0 per second of game time, and at 0.9 it jumps to full and lets the new
// scene in. A load that is quicker than that still waits for the bar.
class SceneLoader : public engine::Behaviour {
public:
    // Authored; the loader always loads "SampleScene" by name.
    int targetSceneIndex = 0;
    engine::Handle<engine::Image> targetFillImage;

    static constexpr const char* kTargetScene = "SampleScene";

    void OnCreate() override { StartRoutine(LoadScene()); }

private:
    engine::Routine LoadScene();
    void SetFill(float amount);
};

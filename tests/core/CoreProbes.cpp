/*
 * Records the start-up order as lines of text in one static journal. A probe writes its first line
 * when it is created, then subscribes to the level and menu events, whose handlers append theirs.
 * The journal outlives the engines, so the fixture clears it for each new one.
 */
#include "CoreProbes.h"

#include "core/level/LevelBrain.h"
#include "core/states/MainMenuState.h"
#include "engine/Engine.h"
#include "engine/TypeRegistry.h"
#include "engine/services/AnalyticsService.h"
#include "engine/services/SocialService.h"
#include "services/PoolBrain.h"
#include "services/SoundBrain.h"

using Ostrale::Core::Level::LevelBrain;
using Ostrale::Core::States::MainMenuState;

void StartUpProbe::OnCreate() {
    auto* sounds = Ostrale::Core::Sounds::SoundBrain::Instance();
    auto* pools = Ostrale::Core::Pool::PoolBrain::Instance();
    auto* social = engine().FindSystem<engine::SocialService>();
    auto* analytics = engine().FindSystem<engine::AnalyticsService>();
    // A missing brain counts as 0 and a missing service as down, so the line is written however
    // early the probe is made.
    Journal().push_back(label + " made with sounds=" + std::to_string(sounds ? sounds->soundClasses.size() : 0) +
                        " pools=" + std::to_string(pools ? pools->pools.size() : 0) +
                        " social=" + (social && social->initialized() ? "up" : "down") +
                        " analytics=" + (analytics && analytics->initialized() ? "up" : "down"));
    if (LevelBrain* levels = LevelBrain::Instance()) levels->OnLevelInitialized.Add(this, &StartUpProbe::LevelInitialized);
    if (MainMenuState* menu = MainMenuState::Instance()) menu->MainMenu_OnEntered.Add(this, &StartUpProbe::MainMenuEntered);
}

void StartUpProbe::OnDestroyed() {
    // Looked up afresh, since the brain may be gone by now; if it is still there, it must not keep
    // a handler of a destroyed probe.
    if (LevelBrain* levels = LevelBrain::Instance()) levels->OnLevelInitialized.Remove(this, &StartUpProbe::LevelInitialized);
    if (MainMenuState* menu = MainMenuState::Instance())
        menu->MainMenu_OnEntered.Remove(this, &StartUpProbe::MainMenuEntered);
}

// Reflecting label lets a template set it.
ENGINE_REFLECT(StartUpProbe, "StartUpProbe") {
    ENGINE_FIELDS(type, label);
}

/*
 * Subscribes one listener to each game event worth tracing, and each listener writes a short
 * record when its event fires. Every scene load runs the same subscription again, and Watch reuses
 * the listeners it already has, so their number stays bounded by the distinct events. The
 * listeners' addresses are held by the event lists, so this object must outlive any event that can
 * still fire.
 */
#include "GameEventTracer.h"

#include <string_view>

#include "TraceWriter.h"
#include "core/level/LevelBrain.h"
#include "core/states/CutSceneState.h"
#include "core/states/GamePlayState.h"
#include "core/states/LevelFailedState.h"
#include "core/states/LevelSuccessState.h"
#include "core/states/MainMenuState.h"
#include "core/states/PauseState.h"

using namespace Ostrale::Core;

void GameEventTracer::Listener::Fire() {
    trace->BeginLine(kind);
    trace->AddText("event", event);
    if (!state.empty()) trace->AddText("state", state);
    trace->EndLine();
}

void GameEventTracer::SubscribeToLoadedScene() {
    // The state objects belong to the scene's game brain; a scene without one has none.
    WatchState(&States::MainMenuState::MainMenu_OnEntered, &States::MainMenuState::MainMenu_OnExited);
    WatchState(&States::GamePlayState::Gameplay_OnEntered, &States::GamePlayState::Gameplay_OnExited);
    WatchState(&States::PauseState::Pause_OnEntered, &States::PauseState::Pause_OnExited);
    WatchState(&States::CutSceneState::CutScene_OnEntered, &States::CutSceneState::CutScene_OnExited);
    WatchState(&States::LevelSuccessState::LevelSuccess_OnEntered,
               &States::LevelSuccessState::LevelSuccess_OnExited);
    WatchState(&States::LevelFailedState::LevelFailed_OnEntered,
               &States::LevelFailedState::LevelFailed_OnExited);

    // The states are already watched by now, so a scene without a level manager loses only the
    // four level events.
    Level::LevelBrain* level = Level::LevelBrain::Instance();
    if (!level) return;
    Watch(level->OnLevelBeforeInitialize, "level", "OnLevelBeforeInitialize", "");
    Watch(level->OnLevelInitialized, "level", "OnLevelInitialized", "");
    Watch(level->OnLevelBeforeDestroy, "level", "OnLevelBeforeDestroy", "");
    Watch(level->OnLevelDestroyed, "level", "OnLevelDestroyed", "");
}

// Pointers to members let one function serve every state class, though each names its two events
// differently. A state with no instance is skipped.
template <class S>
void GameEventTracer::WatchState(engine::Multicast S::*entered, engine::Multicast S::*exited) {
    S* state = S::Instance();
    if (!state) return;
    Watch(state->*entered, "state", "entered", state->Name());
    Watch(state->*exited, "state", "exited", state->Name());
}

void GameEventTracer::Watch(engine::Multicast& events, const char* kind, std::string event,
                            std::string state) {
    // Kind, event and state together identify a listener. The kind is compared as text, since
    // comparing two char pointers would compare addresses. With all six states and the level
    // manager present, the first load makes 6 * 2 + 4 = 16 listeners, and a second load finds all
    // 16 and adds none.
    for (Listener& listener : listeners_) {
        if (std::string_view(listener.kind) != kind || listener.event != event || listener.state != state)
            continue;
        // Loading a scene twice must not trace each event twice.
        events.Remove(&listener, &Listener::Fire);
        events.Add(&listener, &Listener::Fire);
        return;
    }
    // Stored first and subscribed second, because the event list needs the address of the stored
    // element, not of a temporary.
    listeners_.push_back(Listener{trace_, kind, std::move(event), std::move(state)});
    events.Add(&listeners_.back(), &Listener::Fire);
}

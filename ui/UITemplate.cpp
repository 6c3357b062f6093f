#include "ui/UITemplate.h"

#include <stdexcept>
#include <string>
#include <vector>

#include "core/GameBrain.h"
#include "core/GlobalSettingsHolder.h"
#include "core/PrefsBrain.h"
#include "core/level/LevelBrain.h"
#include "core/states/GamePlayState.h"
#include "core/states/LevelFailedState.h"
#include "core/states/LevelSuccessState.h"
#include "core/states/MainMenuState.h"
#include "core/states/PauseState.h"
#include "engine/Engine.h"
#include "engine/EnumNames.h"
#include "engine/Log.h"
#include "engine/TypeRegistry.h"

namespace Ostrale::Core::UI {

using States::GamePlayState;
using States::LevelFailedState;
using States::LevelSuccessState;
using States::MainMenuState;
using States::PauseState;

namespace {

std::string TutorialName(Enum_Tutorials type) {
    const auto index = static_cast<std::size_t>(type);
    const std::vector<std::string>* names = engine::FindEnumNames(typeid(Enum_Tutorials));
    return names && index < names->size() ? (*names)[index] : std::to_string(static_cast<int>(type));
}

}  // namespace

Level::LevelBrain& UITemplate::LevelBrain() { return Level::LevelBrain::Require(); }

void UITemplate::OnCreate() {
    LevelBrain().OnLevelInitialized.Add(this, &UITemplate::SetLevelTexts);
    // A state machine is made with the game brain; without one there is nothing to follow.
    if (!MainMenuState::Instance()) throw std::runtime_error("[UITemplate] No game states to follow");
    MainMenuState::Instance()->MainMenu_OnEntered.Add(this, &UITemplate::OnMainMenu);
    GamePlayState::Instance()->Gameplay_OnEntered.Add(this, &UITemplate::OnGameplay);
    PauseState::Instance()->Pause_OnEntered.Add(this, &UITemplate::OnPause);
    LevelSuccessState::Instance()->LevelSuccess_OnEntered.Add(this, &UITemplate::OnSuccess);
    LevelFailedState::Instance()->LevelFailed_OnEntered.Add(this, &UITemplate::OnFail);
    subscribed_ = true;
    ShowTutorial();
    if (defaultParent) defaultParent->SetActive(true);
}

// The template must carry a hint for every tutorial type the settings may choose; when one is
// missing the UI still comes up (without a hint) and the log says which type it lacked.
bool UITemplate::ShowTutorial() {
    const auto settings = GlobalSettingsHolder::UISettings();
    if (!settings) {
        engine().log().Warning("[UITemplate] UI Settings are missing; no tutorial hint is shown");
        return false;
    }
    for (const TutorialReference& reference : tutorialReferences) {
        if (reference.tutorialType != settings->TutorialType) continue;
        if (reference.tutorialObject) reference.tutorialObject->SetActive(true);
        return true;
    }
    // Either file may be the one to mend: the settings' choice, or the template's references.
    engine().log().Warning("[UITemplate] No tutorial reference for tutorial type : " +
                           TutorialName(settings->TutorialType) + " (chosen by " +
                           engine().resources().DisplayName(settings->resourcePath()) +
                           ", field 'TutorialType'; the UI template '" + object().Path() + "' has none)");
    return false;
}

void UITemplate::OnFirstFrame() { SetLevelTexts(); }

// The brain and the states may already be gone when the scene unloads; what is gone holds
// no subscription any more.
void UITemplate::OnDestroyed() {
    if (!subscribed_) return;
    subscribed_ = false;
    if (Level::LevelBrain* level = Level::LevelBrain::Instance())
        level->OnLevelInitialized.Remove(this, &UITemplate::SetLevelTexts);
    if (auto* state = MainMenuState::Instance()) state->MainMenu_OnEntered.Remove(this, &UITemplate::OnMainMenu);
    if (auto* state = GamePlayState::Instance()) state->Gameplay_OnEntered.Remove(this, &UITemplate::OnGameplay);
    if (auto* state = PauseState::Instance()) state->Pause_OnEntered.Remove(this, &UITemplate::OnPause);
    if (auto* state = LevelSuccessState::Instance())
        state->LevelSuccess_OnEntered.Remove(this, &UITemplate::OnSuccess);
    if (auto* state = LevelFailedState::Instance()) state->LevelFailed_OnEntered.Remove(this, &UITemplate::OnFail);
}

void UITemplate::StartLevelButton() { LevelBrain().StartLevel(); }

void UITemplate::PauseButton() { GameBrain::Require().SetState(PauseState::Instance()); }

// The gameplay panel comes back in the same frame; entering gameplay at the next frame tick
// shows it once more.
void UITemplate::ResumeButton() {
    GameBrain::Require().SetState(GamePlayState::Instance());
    ChangeUI(gameplayParent);
}

void UITemplate::NextLevelButton() {
    LevelBrain().LoadNextLevel();
    GameBrain::Require().SetState(MainMenuState::Instance());
}

void UITemplate::RestartButton(bool useUI) {
    if (useUI) {
        GameBrain::Require().SetState(MainMenuState::Instance());
        LevelBrain().LoadSameLevel(true, false);
    } else {
        LevelBrain().LoadSameLevel(true, true);
    }
}

void UITemplate::ToggleAudio(bool) {}

void UITemplate::OnMainMenu() { ChangeUI(mainMenuParent); }
void UITemplate::OnGameplay() { ChangeUI(gameplayParent); }
void UITemplate::OnPause() { ChangeUI(pauseParent); }
void UITemplate::OnSuccess() { ChangeUI(successParent); }
void UITemplate::OnFail() { ChangeUI(failParent); }

void UITemplate::ChangeUI(const ObjectHandle& newUI) {
    if (_lastLoadedUI) _lastLoadedUI->SetActive(false);
    _lastLoadedUI = newUI;
    if (newUI) newUI->SetActive(true);
}

void UITemplate::SetLevelTexts() {
    const auto& level = LevelBrain().currentLevel;
    // With no level built the level manager has already said why; the built event names the
    // level once there is one, so a second error here would only repeat that fault.
    if (!level) return;
    std::string text;
    switch (level->levelNameType) {
        case Enum_LevelType::Id: text = "Level " + std::to_string(PrefsBrain::Require().LevelNumber()); break;
        case Enum_LevelType::Bonus: text = level->levelName; break;
        case Enum_LevelType::Name: text = "Level " + level->levelName; break;
        default:
            throw std::out_of_range("[UITemplate] Level name type out of range : " +
                                    std::to_string(static_cast<int>(level->levelNameType)));
    }
    for (const engine::Handle<engine::Text>& levelText : levelTexts)
        if (levelText) levelText->text = text;
}

void UITemplate::Reflect(engine::TypeBuilder<UITemplate>& type) {
    ENGINE_FIELDS(type, mainMenuParent, gameplayParent, failParent, successParent, pauseParent, defaultParent,
                  levelTexts, tutorialReferences)
        .Operation("StartLevelButton", &UITemplate::StartLevelButton)
        .Operation("PauseButton", &UITemplate::PauseButton)
        .Operation("ResumeButton", &UITemplate::ResumeButton)
        .Operation("NextLevelButton", &UITemplate::NextLevelButton)
        .Operation("RestartButton", &UITemplate::RestartButton)
        .Operation("ToggleAudio", &UITemplate::ToggleAudio);
}

}  // namespace Ostrale::Core::UI

ENGINE_REFLECT(Ostrale::Core::UI::UITemplate, "UITemplate") { Ostrale::Core::UI::UITemplate::Reflect(type); }

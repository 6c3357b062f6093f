#pragma once

#include <vector>

#include "engine/Behaviour.h"
#include "engine/Handle.h"
#include "engine/SceneObject.h"
#include "engine/ui/Text.h"
#include "ui/TutorialReference.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace Ostrale::Core::Level {
class LevelBrain;
}

namespace Ostrale::Core::UI {

// The game's UI: one panel per game state, shown as the state is entered, the level's name
// in the level texts, the tutorial hint the UI settings choose, and the buttons that drive
// the game. It keeps no game logic of its own.
class UITemplate : public engine::Behaviour {
public:
    using ObjectHandle = engine::Handle<engine::SceneObject>;

    ObjectHandle mainMenuParent;
    ObjectHandle gameplayParent;
    ObjectHandle failParent;
    ObjectHandle successParent;
    ObjectHandle pauseParent;
    ObjectHandle defaultParent;
    std::vector<engine::Handle<engine::Text>> levelTexts;
    std::vector<TutorialReference> tutorialReferences;

    // Buttons and toggles.
    void StartLevelButton();
    void PauseButton();
    void ResumeButton();
    void NextLevelButton();
    void RestartButton(bool useUI);
    void ToggleAudio(bool isEnable);

    // The state panel shown last; empty until the first state is entered.
    const ObjectHandle& lastLoadedUI() const { return _lastLoadedUI; }

    static void Reflect(engine::TypeBuilder<UITemplate>& type);

    void OnCreate() override;
    void OnFirstFrame() override;
    void OnDestroyed() override;

private:
    void OnMainMenu();
    void OnGameplay();
    void OnPause();
    void OnSuccess();
    void OnFail();
    void SetLevelTexts();
    void ChangeUI(const ObjectHandle& newUI);
    bool ShowTutorial();
    static Level::LevelBrain& LevelBrain();

    ObjectHandle _lastLoadedUI;
    bool subscribed_ = false;
};

}  // namespace Ostrale::Core::UI

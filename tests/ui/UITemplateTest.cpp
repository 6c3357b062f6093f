/*
 * Drives the shipped UI template through its buttons and through direct calls to the game's
 * services, then reads back which panels are active and what the texts say. A click or a reported
 * win or fail mostly takes effect when the next frame enters the new state, so the tests step once
 * before looking. The last test builds a bare template by hand to see how it copes with a missing
 * hint.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "UIFixture.h"
#include "core/GameBrain.h"
#include "core/PrefsBrain.h"
#include "core/level/LevelBrain.h"
#include "core/states/MainMenuState.h"
#include "core/states/GamePlayState.h"
#include "core/states/LevelFailedState.h"
#include "core/states/PauseState.h"
#include "engine/ResourceStore.h"
#include "ui/UITemplate.h"

using Ostrale::Core::GameBrain;
using Ostrale::Core::PrefsBrain;
using Ostrale::Core::Level::LevelBrain;
using Ostrale::Core::Level::LevelData;
using Ostrale::Core::UI::UITemplate;
namespace States = Ostrale::Core::States;

namespace {

// UI/Default is left out because it stays up in every state and is checked separately.
const std::vector<std::string> kPanels = {"UI/MainMenu", "UI/Gameplay", "UI/Pause", "UI/Success", "UI/Fail"};

}  // namespace

// Adds a view of the active panels to the UI fixture. Comparing the whole list catches a panel
// left open as well as one that failed to open, and a panel missing from the scene throws in Find
// instead of counting as hidden.
class UITemplateTest : public UITest {
protected:
    // The state panels that are shown, in kPanels order.
    std::vector<std::string> Shown() {
        std::vector<std::string> shown;
        for (const std::string& panel : kPanels)
            if (Find(panel).activeSelf()) shown.push_back(panel);
        return shown;
    }
    using Panels = std::vector<std::string>;
};

// The shipped template's buttons drive the game; each state shows its own panel only, and the
// always-shown panel stays up.
TEST_F(UITemplateTest, ButtonsAndStatesShowOnePanelAtATime) {
    LoadUIScene();
    EXPECT_EQ(Shown(), Panels{"UI/MainMenu"});

    ASSERT_TRUE(Click("UI/MainMenu/StartButton"));
    Steps(1);
    EXPECT_EQ(Shown(), Panels{"UI/Gameplay"});
    EXPECT_TRUE(LevelBrain::Require().isLevelStarted);

    ASSERT_TRUE(Click("UI/Gameplay/PauseButton"));
    Steps(1);
    EXPECT_EQ(Shown(), Panels{"UI/Pause"});

    // Resume shows gameplay in the same frame, before the state is entered.
    ASSERT_TRUE(Click("UI/Pause/Card/ResumeButton"));
    EXPECT_EQ(Shown(), Panels{"UI/Gameplay"});
    Steps(1);
    EXPECT_EQ(Shown(), Panels{"UI/Gameplay"});

    GameBrain::Require().FailLevel();
    Steps(1);
    EXPECT_EQ(Shown(), Panels{"UI/Fail"});

    // The win is reported straight from the failed state, so the fail panel has to give way
    // without a new run.
    GameBrain::Require().SuccessLevel();
    Steps(1);
    EXPECT_EQ(Shown(), Panels{"UI/Success"});

    EXPECT_TRUE(Find("UI/Default").activeSelf());
    EXPECT_EQ(UIErrors(), std::vector<std::string>{});
}

// Puts made-up level data in place of the built level and announces it. Only the Id type uses the
// stored number, so "Meadow" must not appear; Name puts the level's name after "Level ", and Bonus
// shows the name alone.
TEST_F(UITemplateTest, LevelTextsNameTheBuiltLevel) {
    struct Case {
        Enum_LevelType type;
        std::string name;
        const char* expected;
    };
    const Case cases[] = {
        {Enum_LevelType::Id, "Meadow", "Level 4"},
        {Enum_LevelType::Name, "Desert", "Level Desert"},
        {Enum_LevelType::Bonus, "Desert", "Desert"},
    };
    LoadUIScene();
    PrefsBrain::Require().SetLevelNumber(4);
    LevelBrain& levels = LevelBrain::Require();
    for (const Case& c : cases) {
        auto level = std::make_shared<LevelData>();
        level->levelNameType = c.type;
        level->levelName = c.name;
        // Set before firing, because the event itself passes no level. The text is read with no
        // frame in between, so listeners must update it during Fire.
        levels.currentLevel = level;
        levels.OnLevelInitialized.Fire();
        EXPECT_EQ(TextAt("UI/Default/LevelText"), c.expected) << c.name;
    }

    // A name type outside the enumeration is refused and the texts keep what they had.
    auto broken = std::make_shared<LevelData>();
    broken->levelNameType = static_cast<Enum_LevelType>(7);
    levels.currentLevel = broken;
    EXPECT_THROW(levels.OnLevelInitialized.Fire(), std::out_of_range);
    // "Desert" is left from the Bonus case, the last one in the loop.
    EXPECT_EQ(TextAt("UI/Default/LevelText"), "Desert");
}

// Next on the last level of the list loops to the first, raises the number after an Id level
// only, and always comes back to the main menu.
TEST_F(UITemplateTest, NextLevelLoopsAndReturnsToMainMenu) {
    LoadUIScene();
    EXPECT_EQ(TextAt("UI/Default/LevelText"), "Level 1");
    ASSERT_TRUE(Click("UI/MainMenu/StartButton"));
    GameBrain::Require().SuccessLevel();
    Steps(1);

    ASSERT_TRUE(Click("UI/Success/Card/NextLevelButton"));
    Steps(1);
    EXPECT_EQ(Shown(), Panels{"UI/MainMenu"});
    EXPECT_EQ(TextAt("UI/Default/LevelText"), "Level Desert");
    // The level just won was an Id level, so the number went from 1 to 2. The named level won next
    // leaves it at 2, which is why the first level comes back as "Level 2" at index 0.
    EXPECT_EQ(PrefsBrain::Require().LevelNumber(), 2);

    // This win is reported from the main menu, without pressing start.
    GameBrain::Require().SuccessLevel();
    Steps(1);
    ASSERT_TRUE(Click("UI/Success/Card/NextLevelButton"));
    Steps(1);
    EXPECT_EQ(PrefsBrain::Require().LevelIndex(), 0);
    EXPECT_EQ(TextAt("UI/Default/LevelText"), "Level 2");
    EXPECT_EQ(Shown(), Panels{"UI/MainMenu"});
}

// Restarting after a fail goes back to the menu with the level not started, while restarting from
// pause goes straight into play. Both must replace the level object.
TEST_F(UITemplateTest, RestartWithOrWithoutTheMenu) {
    struct Case {
        const char* button;
        bool startsPlay;
        const char* panel;
    };
    const Case cases[] = {
        {"UI/Fail/Card/RestartButton", false, "UI/MainMenu"},
        {"UI/Pause/Card/RestartButton", true, "UI/Gameplay"},
    };
    for (const Case& c : cases) {
        // Each case gets a new engine, so no state or panel carries over from the case before; the
        // preferences folder is kept.
        MakeEngine();
        LoadUIScene();
        ASSERT_TRUE(Click("UI/MainMenu/StartButton"));
        Steps(1);
        const bool fromPause = std::string(c.button).starts_with("UI/Pause");
        if (fromPause) {
            ASSERT_TRUE(Click("UI/Gameplay/PauseButton"));
        } else {
            GameBrain::Require().FailLevel();
        }
        Steps(1);
        // A handle can still be asked whether its object exists after the object is gone, which a
        // plain pointer could not. That tells a rebuilt level from a reused one.
        const engine::Handle<engine::SceneObject> oldLevel = LevelBrain::Require().currentLevelObject;

        ASSERT_TRUE(Click(c.button)) << c.button;
        Steps(1);
        EXPECT_FALSE(oldLevel.Valid()) << c.button;
        EXPECT_TRUE(LevelBrain::Require().currentLevelObject.Valid()) << c.button;
        EXPECT_EQ(LevelBrain::Require().isLevelStarted, c.startsPlay) << c.button;
        EXPECT_EQ(Shown(), Panels{c.panel}) << c.button;
    }
}

// The settings choose TapAndHold: its hint alone is switched on.
TEST_F(UITemplateTest, ShowsTheChosenTutorialHint) {
    LoadUIScene();
    EXPECT_TRUE(Find("UI/MainMenu/Tutorials/TapAndHold").activeSelf());
    for (const char* other : {"TapToPlay", "Swerve", "SlingAndRelease"})
        EXPECT_FALSE(Find(std::string("UI/MainMenu/Tutorials/") + other).activeSelf()) << other;
}

// A template without a hint for the chosen type still comes up and says what it lacked.
TEST_F(UITemplateTest, MissingTutorialStillShowsTheUI) {
    LoadUIScene();
    // The template's fields are filled in before the batch ends. The checks follow EndBatch with
    // no frame stepped, so the template must have started up by then with its references in place.
    scene().BeginBatch();
    engine::SceneObject& root = scene().CreateObject("BareUI");
    engine::SceneObject& always = scene().CreateObject("Always", &root);
    engine::SceneObject& hint = scene().CreateObject("SwerveHint", &root);
    // Both start inactive, so an active default panel afterwards can only be the template's doing,
    // and the Swerve hint must stay off because TapAndHold was chosen.
    always.SetActive(false);
    hint.SetActive(false);
    auto& ui = root.CreateComponent<UITemplate>();
    ui.defaultParent = &always;
    ui.tutorialReferences = {{Enum_Tutorials::Swerve, &hint}};
    scene().EndBatch();

    EXPECT_TRUE(always.activeSelf());
    EXPECT_FALSE(hint.activeSelf());
    ASSERT_FALSE(warnings_.empty());
    EXPECT_EQ(warnings_.back(), "[UITemplate] No tutorial reference for tutorial type : TapAndHold (chosen by " +
                                    engine().resources().DisplayName("UI Settings") +
                                    ", field 'TutorialType'; the UI template 'BareUI' has none)");
    // The expected text above takes the name from the same DisplayName call, so this separately
    // checks that it really contains the settings file's name.
    EXPECT_NE(warnings_.back().find("UI Settings.json"), std::string::npos) << warnings_.back();
}

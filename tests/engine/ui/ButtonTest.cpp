/*
 * Checks clicks made from code on the buttons and toggle of the UiMenu scene. The wiring names its
 * operations as text; the registration at the end binds those names to the probe's methods, and a
 * called method adds a line to the recorder's journal. The tests empty that journal, click and
 * compare its lines, while failed calls are read from errors_.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/PressNamed.h"
#include "engine/ui/Toggle.h"

namespace {

class UiWiringProbe : public engine::Behaviour {
public:
    void RestartButton(bool useUI) { Note("restart:" + std::string(useUI ? "true" : "false")); }
    void ToggleAudio(bool isEnable) { Note("audio:" + std::string(isEnable ? "true" : "false")); }
    void Count(int n) { Note("count:" + std::to_string(n)); }
    void Ping() { Note("ping"); }
    void Fail() { throw std::runtime_error("the wired call failed"); }

private:
    static void Note(const std::string& what) { Recorder::Journal().push_back(what); }
};

using Log = std::vector<std::string>;

TEST_F(UiTest, ButtonCallsEveryWiredOperationEvenAfterOneFails) {
    journal().clear();
    // The result says that the click was accepted, not that the operations worked: it is true
    // although one operation throws and another does not exist.
    EXPECT_TRUE(Find<engine::Button>("Canvas/Panel/Restart").Click());
    EXPECT_EQ(journal(), (Log{"restart:true", "count:3"}));
    EXPECT_EQ(errors_, (Log{"the wired call failed", "no component of 'Wiring' has the operation 'Nope'"}));
}

TEST_F(UiTest, ButtonRefusesUnlessEnabledInteractableAndActiveInTheHierarchy) {
    auto& next = Find<engine::Button>("Canvas/Panel/HiddenPanel/Next");
    engine::SceneObject& panel = *scene().FindByPath("Canvas/Panel/HiddenPanel");
    struct Case {
        const char* name;
        bool panelActive, enabled, clickable, accepted;
    };
    // The first three cases take away one condition each. The loop sets all three anew, so no case
    // depends on the one before.
    const Case cases[] = {
        {"parent inactive", false, true, true, false},
        {"disabled", true, false, true, false},
        {"not clickable", true, true, false, false},
        {"all set", true, true, true, true},
    };
    for (const Case& c : cases) {
        panel.SetActive(c.panelActive);
        next.SetEnabled(c.enabled);
        next.clickable = c.clickable;
        journal().clear();
        EXPECT_EQ(next.Click(), c.accepted) << c.name;
        EXPECT_EQ(journal(), c.accepted ? Log{"ping"} : Log{}) << c.name;
    }
}

TEST_F(UiTest, TogglePassesItsNewStateToBoolOperations) {
    auto& audio = Find<engine::Toggle>("Canvas/Panel/Audio");
    journal().clear();
    EXPECT_TRUE(audio.Click());
    EXPECT_TRUE(audio.Click());
    audio.SetOn(true);  // no change, no call
    // The toggle starts on, so the first click passes false. The bool operation gets the new
    // state, while the int operation gets the same 1 both times.
    EXPECT_EQ(journal(), (Log{"audio:false", "count:1", "audio:true", "count:1"}));
    audio.object().SetActive(false);
    EXPECT_FALSE(audio.Click());
    EXPECT_TRUE(audio.on());
}

TEST_F(UiTest, PressingByNamePassesOverObjectsThatAreNotShown) {
    journal().clear();
    EXPECT_TRUE(engine::PressNamed(scene(), "Next"));  // the hidden panel's "Next" comes first
    scene().FindByPath("Canvas/Panel/HiddenPanel")->SetActive(true);
    EXPECT_TRUE(engine::PressNamed(scene(), "Next"));
    EXPECT_TRUE(engine::PressNamed(scene(), "Canvas/Panel/Next"));
    EXPECT_FALSE(engine::PressNamed(scene(), "Nobody"));
    // A bare name picks the first match that is shown, and a path picks one object. The hidden
    // panel's button writes ping and the other one count:9.
    EXPECT_EQ(journal(), (Log{"count:9", "ping", "count:9"}));
}

}  // namespace

// Wiring refers to these strings and not to the method names, so changing one cuts off the wiring
// that uses it.
ENGINE_REFLECT(UiWiringProbe, "UiWiringProbe") {
    type.Operation("RestartButton", &UiWiringProbe::RestartButton)
        .Operation("ToggleAudio", &UiWiringProbe::ToggleAudio)
        .Operation("Count", &UiWiringProbe::Count)
        .Operation("Ping", &UiWiringProbe::Ping)
        .Operation("Fail", &UiWiringProbe::Fail);
}

#include <gtest/gtest.h>

#include "engine/EngineFixture.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UIRect.h"

namespace {

using engine::PointerPhase;

// A canvas over the whole screen with two 200-pixel buttons around its centre, the second
// overlapping the right half of the first, each wired to a recorder's Ping.
class ButtonPointerTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::SceneObject& canvas = scene().CreateObject("Canvas");
        canvas.CreateComponent<engine::Canvas>();
        left_ = &MakeButton(canvas, "left", {0, 0});
        right_ = &MakeButton(canvas, "right", {100, 0});
        Steps(1);
        // Drops whatever was written during set-up, so a test sees only the results of its own
        // presses.
        journal().clear();
    }
    engine::Button& MakeButton(engine::SceneObject& canvas, const std::string& name, glm::vec2 offset) {
        engine::SceneObject& object = scene().CreateObject(name, &canvas);
        auto& rect = object.CreateComponent<engine::UIRect>();
        rect.relativeSize = {200, 200};
        rect.anchorOffset = offset;
        // The label becomes the front of the journal line, as in left:ping, which is how the
        // buttons are told apart.
        object.CreateComponent<Recorder>().label = name;
        auto& button = object.CreateComponent<engine::Button>();
        engine::OperationCall ping;
        ping.target = &object;
        ping.operation = "Ping";
        button.onClick.push_back(ping);
        return button;
    }
    // Down at one point, up at another, a frame each.
    void Press(glm::vec2 down, glm::vec2 up) {
        auto& input = engine().System<engine::Input>();
        input.QueueEvent(PointerPhase::Down, down);
        Steps(1);
        // Queued ahead of the release, so the pointer is already at its new point when it goes up.
        input.QueueEvent(PointerPhase::Move, up);
        input.QueueEvent(PointerPhase::Up, up);
        Steps(1);
    }
    std::vector<std::string> Pings() {
        std::vector<std::string> pings;
        // Keeps lines such as left:ping and cuts off the five characters of :ping, leaving left.
        for (const std::string& line : journal())
            if (line.size() > 5 && line.substr(line.size() - 5) == ":ping") pings.push_back(line.substr(0, line.size() - 5));
        journal().clear();
        return pings;
    }
    engine::Button* left_ = nullptr;
    engine::Button* right_ = nullptr;
};

// Measured from the centre, the left button covers x from -100 to 100 and the right one from 0 to
// 200. So -60 hits the left alone, 50 hits both and 150 the right alone.
TEST_F(ButtonPointerTest, APressAndReleaseOverAButtonClicksTheTopmostOneOnly) {
    const glm::vec2 centre = engine().System<engine::Input>().screenSize() / 2.0f;
    struct Case {
        const char* name;
        glm::vec2 down, up;
        std::vector<std::string> clicked;
    };
    const Case cases[] = {
        {"left only", centre + glm::vec2(-60, 0), centre + glm::vec2(-60, 10), {"left"}},
        {"overlap goes to the later button", centre + glm::vec2(50, 0), centre + glm::vec2(50, 0), {"right"}},
        {"released over another button", centre + glm::vec2(-60, 0), centre + glm::vec2(150, 0), {}},
        {"outside every button", centre + glm::vec2(0, 300), centre + glm::vec2(0, 300), {}},
    };
    for (const Case& c : cases) {
        Press(c.down, c.up);
        EXPECT_EQ(Pings(), c.clicked) << c.name;
    }
}

TEST_F(ButtonPointerTest, AButtonSwitchedOffCannotBePressed) {
    // A point inside both buttons: with the right one off the press falls through to the left, and
    // once that is destroyed nothing is hit.
    const glm::vec2 point = engine().System<engine::Input>().screenSize() / 2.0f + glm::vec2(50, 0);
    right_->object().SetActive(false);
    Press(point, point);
    EXPECT_EQ(Pings(), std::vector<std::string>{"left"});
    scene().Destroy(left_->object());
    Press(point, point);
    EXPECT_TRUE(Pings().empty());
}

// A switch is pressed by the finger as a button is (the pause card's sound switch did not
// answer a tap at all), and over a button of the same canvas it is the one pressed.
TEST_F(ButtonPointerTest, APressOverASwitchFlipsItAndOnlyIt) {
    const glm::vec2 centre = engine().System<engine::Input>().screenSize() / 2.0f;
    engine::SceneObject& object = scene().CreateObject("switch", left_->object().parent());
    auto& rect = object.CreateComponent<engine::UIRect>();
    rect.relativeSize = {100, 100};
    rect.anchorOffset = {-100, 0};
    auto& toggle = object.CreateComponent<engine::Toggle>();
    Steps(1);
    // (-70, 0) is over the switch and the left button.
    Press(centre + glm::vec2(-70, 0), centre + glm::vec2(-60, 0));
    EXPECT_FALSE(toggle.on());
    EXPECT_TRUE(Pings().empty()) << "the button under the switch was clicked too";
    Press(centre + glm::vec2(-70, 0), centre + glm::vec2(60, 0));
    EXPECT_FALSE(toggle.on()) << "released off the switch";
    EXPECT_TRUE(Pings().empty());
    toggle.clickable = false;
    Press(centre + glm::vec2(-70, 0), centre + glm::vec2(-70, 0));
    EXPECT_FALSE(toggle.on());
    EXPECT_EQ(Pings(), std::vector<std::string>{"left"}) << "a switch that cannot be clicked leaves the button under it to the finger";
}

}  // namespace

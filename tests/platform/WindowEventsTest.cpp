/*
 * Feeds hand-made SDL events through WindowEvents::Route and checks what arrives in the engine:
 * pointer state, focus calls and screen size. Pointer tests call Step after routing and before
 * reading the input, while focus and resize are checked straight after Route. Route's result tells
 * whether to keep running, so it is true even for events that are ignored and false for quit and
 * close.
 */
#include "TestDirectory.h"
#include "engine/platform/WindowEvents.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Engine.h"
#include "engine/input/Input.h"

namespace {

using engine::platform::WindowEvents;

// The size pointer events are converted with: finger positions are scaled by it and y is turned
// over against its height.
const glm::vec2 kWindow{720.0f, 1280.0f};

class FocusProbe : public engine::Behaviour {
public:
    std::vector<bool> seen;
    // Keeps the calls in order, so a missing, repeated or swapped one shows up in the comparison.
    void OnFocus(bool hasFocus) override { seen.push_back(hasFocus); }
};

// An engine to route into; nothing of it is saved.
struct Rig {
    Rig() {
        engine::EngineConfig config;
        config.homeDirectory = TestDirectory("platform-events");
        config.echoLog = false;
        engine = std::make_unique<engine::Engine>(config);
    }
    engine::Input& input() { return engine->System<engine::Input>(); }
    bool Route(const SDL_Event& event) { return WindowEvents::Route(event, kWindow, *engine); }
    void Step() { engine->Step(1.0f / 30.0f); }

    std::unique_ptr<engine::Engine> engine;
};

// The defaults describe a real mouse's left button. SDL marks a mouse event it made from a touch
// through which, so the table passes SDL_TOUCH_MOUSEID there.
SDL_Event MouseButton(Uint32 type, int x, int y, Uint32 which = 0, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event e{};
    e.type = type;
    e.button.which = which;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    return e;
}

// Coordinates are fractions of the window from 0 to 1, with y running down. A device of
// SDL_MOUSE_TOUCHID marks a touch that SDL made from a mouse.
SDL_Event Finger(Uint32 type, float x, float y, SDL_FingerID finger, SDL_TouchID device = 1) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = device;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

SDL_Event WindowEvent(Uint8 which) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = which;
    return e;
}

TEST(WindowEventsTest, PointerEventsReachTheInputInCanvasPixels) {
    const struct {
        const char* name;
        SDL_Event event;
        bool held;
        glm::vec2 position;
    } cases[] = {
        {"left button, y turned upwards", MouseButton(SDL_MOUSEBUTTONDOWN, 100, 200), true, {100, 1080}},
        {"right button is not the pointer",
         MouseButton(SDL_MOUSEBUTTONDOWN, 100, 200, 0, SDL_BUTTON_RIGHT),
         false,
         {0, 0}},
        {"a touch SDL repeats as a mouse counts once",
         MouseButton(SDL_MOUSEBUTTONDOWN, 100, 200, SDL_TOUCH_MOUSEID),
         false,
         {0, 0}},
        {"a finger, from normalised window units", Finger(SDL_FINGERDOWN, 0.25f, 0.75f, 7), true, {180, 320}},
        {"a finger with a huge platform id",
         Finger(SDL_FINGERDOWN, 0.5f, 0.5f, SDL_FingerID{1} << 40),
         true,
         {360, 640}},
        {"a mouse SDL repeats as a touch counts once",
         Finger(SDL_FINGERDOWN, 0.5f, 0.5f, 1, SDL_MOUSE_TOUCHID),
         false,
         {0, 0}},
    };
    // A new Rig for each case keeps a held pointer from leaking into the next. The mouse case
    // gives y = 1280 - 200 = 1080; the finger at (0.25, 0.75) gives 0.25 * 720 = 180 and (1 -
    // 0.75) * 1280 = 320. Ignored events must leave the position at (0, 0).
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig;
        EXPECT_TRUE(rig.Route(c.event));
        rig.Step();
        EXPECT_EQ(rig.input().pointerHeld(), c.held);
        EXPECT_EQ(rig.input().pointerPosition(), c.position);
    }
}

TEST(WindowEventsTest, AFingerLiftsWhereItWasTracked) {
    Rig rig;
    rig.Route(Finger(SDL_FINGERDOWN, 0.1f, 0.1f, 3));
    // Puts the press in a frame of its own, so the next Step sees only the move and the lift.
    rig.Step();
    rig.Route(Finger(SDL_FINGERMOTION, 0.2f, 0.1f, 3));
    rig.Route(Finger(SDL_FINGERUP, 0.2f, 0.1f, 3));
    rig.Step();
    EXPECT_TRUE(rig.input().pointerWentUp());
    EXPECT_EQ(rig.input().touchCount(), 0);
    // The move and the lift share one frame, and the position must be the moved one: 0.2 * 720 =
    // 144 and (1 - 0.1) * 1280 = 1152.
    EXPECT_EQ(rig.input().pointerPosition(), glm::vec2(144, 1152));
}

TEST(WindowEventsTest, FocusResizeAndClosing) {
    Rig rig;
    auto& probe = rig.engine->scene().CreateObject("probe").CreateComponent<FocusProbe>();
    rig.Step();
    EXPECT_TRUE(rig.Route(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST)));
    EXPECT_TRUE(rig.Route(WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)));
    // No Step comes between, so the calls must be made during Route. The extra parentheses keep
    // the macro from splitting its argument at the comma in the braces.
    EXPECT_EQ(probe.seen, (std::vector<bool>{false, true}));

    SDL_Event resized = WindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED);
    // For this event SDL passes the new width in data1 and the height in data2. The input must
    // take these and not the kWindow that Route is also given.
    resized.window.data1 = 360;
    resized.window.data2 = 640;
    EXPECT_TRUE(rig.Route(resized));
    EXPECT_EQ(rig.input().screenSize(), glm::vec2(360, 640));

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    EXPECT_FALSE(rig.Route(quit));
    EXPECT_FALSE(rig.Route(WindowEvent(SDL_WINDOWEVENT_CLOSE)));
}

}  // namespace

#pragma once

#include <array>
#include <glm/glm.hpp>
#include <vector>

#include "engine/EngineSystem.h"

namespace engine {

enum class PointerPhase { Down, Move, Up };

// The pointer as gameplay reads it: the primary mouse button or the first touch.
//
// The platform (the window, or the runner's script) queues pointer events as they come; they
// are applied together at the start of the next frame, so "went down" and "went up" hold for
// exactly that one frame and every callback of the frame sees the same state. A press and a
// release within one frame report both edges, with the pointer not held.
//
// Touches: the first finger down is the first touch and drives the position; with multi-touch
// on, further fingers are tracked too, the pointer stays held while any finger is down, and
// when the first finger lifts the next one becomes the first touch. With multi-touch off a
// finger that lands while another is down is ignored for its whole life.
class Input : public EngineSystem {
public:
    static constexpr int kMouse = -1;
    static constexpr int kMaxTouches = 10;

    explicit Input(Engine& engine);

    void BeginFrame() override;

    // `finger` is kMouse for the primary mouse button, else the platform's id of a touch.
    // Positions are screen pixels.
    void QueueEvent(PointerPhase phase, glm::vec2 position, int finger = kMouse);

    bool pointerWentDown() const { return state_.wentDown; }
    bool pointerHeld() const { return state_.held; }
    bool pointerWentUp() const { return state_.wentUp; }
    glm::vec2 pointerPosition() const { return state_.position; }
    int touchCount() const { return state_.touchCount; }

    // The pointer as one frame sees it.
    struct PointerFrame {
        glm::vec2 position{0.0f};
        bool held = false;
        bool wentDown = false;
        bool wentUp = false;
        bool operator==(const PointerFrame&) const = default;
    };
    // What the next frame will see, worked out from the events queued so far without applying
    // them: a recording writes it before the frame runs, so that the input of a frame the game
    // never finishes (a crash, a kill) is kept too.
    PointerFrame NextFrame() const;

    bool multiTouch() const { return multiTouch_; }
    // Switching it off keeps only the first touch.
    void SetMultiTouch(bool enabled);

    glm::vec2 screenSize() const { return screenSize_; }
    void SetScreenSize(glm::vec2 size) { screenSize_ = size; }

private:
    struct Event {
        PointerPhase phase;
        glm::vec2 position;
        int finger;
    };
    struct Touch {
        int finger;
        glm::vec2 position;
    };

    // Everything a frame's events change, apart from the queue: NextFrame works on a copy.
    struct State {
        std::array<Touch, kMaxTouches> touches{};
        int touchCount = 0;
        bool mouseHeld = false;
        bool held = false;
        bool wentDown = false;
        bool wentUp = false;
        glm::vec2 position{0.0f};

        // One frame's events, in the order they came.
        void ApplyFrame(const std::vector<Event>& events, bool multiTouch);
        void Apply(const Event& event, bool multiTouch);
        void ApplyTouch(const Event& event, bool multiTouch);
        int FindTouch(int finger) const;
        void RemoveTouch(int index);
    };

    std::vector<Event> queued_;
    std::vector<Event> applying_;
    State state_;
    bool multiTouch_ = true;
    glm::vec2 screenSize_{720.0f, 1280.0f};
};

}  // namespace engine

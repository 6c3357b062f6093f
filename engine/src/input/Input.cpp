/*
 * Turns queued mouse and touch events into one pointer with a position, a held state and per-frame
 * down and up flags. Events wait in a queue until BeginFrame applies them in order. Mouse and
 * touches share the position, and the pointer is held while either is down.
 */
#include "engine/input/Input.h"

namespace engine {

Input::Input(Engine& engine) : EngineSystem(engine) {
    queued_.reserve(32);
    applying_.reserve(32);
}

void Input::QueueEvent(PointerPhase phase, glm::vec2 position, int finger) {
    queued_.push_back({phase, position, finger});
}

void Input::BeginFrame() {
    wentDown_ = false;
    wentUp_ = false;
    // Swapped rather than copied, so both lists keep their storage from frame to frame.
    applying_.swap(queued_);
    for (const Event& event : applying_) {
        // Compared per event, not per frame, so a tap that goes down and up within one frame sets
        // both flags.
        const bool wasHeld = held_;
        Apply(event);
        held_ = mouseHeld_ || touchCount_ > 0;
        if (!wasHeld && held_) wentDown_ = true;
        if (wasHeld && !held_) wentUp_ = true;
    }
    applying_.clear();
}

void Input::Apply(const Event& event) {
    if (event.finger != kMouse) {
        ApplyTouch(event);
        return;
    }
    position_ = event.position;
    if (event.phase == PointerPhase::Down) mouseHeld_ = true;
    if (event.phase == PointerPhase::Up) mouseHeld_ = false;
}

void Input::ApplyTouch(const Event& event) {
    const int index = FindTouch(event.finger);
    if (index < 0) {
        // Fingers refused at the limit are not tracked, so their later moves and lifts end here.
        if (event.phase != PointerPhase::Down) return;
        const int limit = multiTouch_ ? kMaxTouches : 1;
        if (touchCount_ >= limit) return;
        touches_[static_cast<std::size_t>(touchCount_++)] = {event.finger, event.position};
        if (touchCount_ == 1) position_ = event.position;
        return;
    }
    touches_[static_cast<std::size_t>(index)].position = event.position;
    if (index == 0) position_ = event.position;
    if (event.phase == PointerPhase::Up) {
        RemoveTouch(index);
        // The next oldest finger now leads, and the pointer jumps to it.
        if (index == 0 && touchCount_ > 0) position_ = touches_[0].position;
    }
}

int Input::FindTouch(int finger) const {
    for (int i = 0; i < touchCount_; ++i)
        if (touches_[static_cast<std::size_t>(i)].finger == finger) return i;
    return -1;
}

void Input::RemoveTouch(int index) {
    // Shifting down keeps the touches in order of arrival, which decides who leads.
    for (int i = index; i + 1 < touchCount_; ++i)
        touches_[static_cast<std::size_t>(i)] = touches_[static_cast<std::size_t>(i + 1)];
    --touchCount_;
}

void Input::SetMultiTouch(bool enabled) {
    multiTouch_ = enabled;
    // The oldest touch stays; the dropped fingers count again only after a new Down.
    if (!enabled && touchCount_ > 1) touchCount_ = 1;
}

}  // namespace engine

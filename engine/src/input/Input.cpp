/*
 * Gathers pointer events between frames and folds them into one pointer driven by the mouse and
 * the touches. QueueEvent only stores; BeginFrame applies the stored events in order, so the state
 * stays the same for the whole frame. NextFrame runs the same step on a copy, which shows what the
 * coming frame would see without using up the queue.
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
    // Swapped rather than copied, so both lists keep their storage from frame to frame.
    applying_.swap(queued_);
    state_.ApplyFrame(applying_, multiTouch_);
    // Must be empty before the next swap, or these events would be applied again.
    applying_.clear();
}

Input::PointerFrame Input::NextFrame() const {
    State next = state_;
    next.ApplyFrame(queued_, multiTouch_);
    return {next.position, next.held, next.wentDown, next.wentUp};
}

void Input::State::ApplyFrame(const std::vector<Event>& events, bool multiTouch) {
    wentDown = false;
    wentUp = false;
    // Edges are checked after each event, so a press and release within one frame sets both flags
    // though held ends false. A second finger landing while the first is down sets neither.
    for (const Event& event : events) {
        const bool wasHeld = held;
        Apply(event, multiTouch);
        held = mouseHeld || touchCount > 0;
        if (!wasHeld && held) wentDown = true;
        if (wasHeld && !held) wentUp = true;
    }
}

void Input::State::Apply(const Event& event, bool multiTouch) {
    if (event.finger != kMouse) {
        ApplyTouch(event, multiTouch);
        return;
    }
    position = event.position;
    if (event.phase == PointerPhase::Down) mouseHeld = true;
    if (event.phase == PointerPhase::Up) mouseHeld = false;
}

void Input::State::ApplyTouch(const Event& event, bool multiTouch) {
    const int index = FindTouch(event.finger);
    if (index < 0) {
        // A finger turned away at the limit stays ignored until it goes down anew.
        if (event.phase != PointerPhase::Down) return;
        const int limit = multiTouch ? kMaxTouches : 1;
        if (touchCount >= limit) return;
        touches[static_cast<std::size_t>(touchCount++)] = {event.finger, event.position};
        if (touchCount == 1) position = event.position;
        return;
    }
    touches[static_cast<std::size_t>(index)].position = event.position;
    if (index == 0) position = event.position;
    if (event.phase == PointerPhase::Up) {
        RemoveTouch(index);
        // The next oldest touch takes over the pointer.
        if (index == 0 && touchCount > 0) position = touches[0].position;
    }
}

int Input::State::FindTouch(int finger) const {
    for (int i = 0; i < touchCount; ++i)
        if (touches[static_cast<std::size_t>(i)].finger == finger) return i;
    return -1;
}

void Input::State::RemoveTouch(int index) {
    // Shifting keeps the touches in landing order, which makes index 0 the leading finger.
    for (int i = index; i + 1 < touchCount; ++i)
        touches[static_cast<std::size_t>(i)] = touches[static_cast<std::size_t>(i + 1)];
    --touchCount;
}

void Input::SetMultiTouch(bool enabled) {
    multiTouch_ = enabled;
    // The oldest touch stays, so held doesn't change.
    if (!enabled && state_.touchCount > 1) state_.touchCount = 1;
}

}  // namespace engine

/*
 * Turns browser events from the canvas, the window and the document into queued pointer events and
 * focus changes. Listen registers static callbacks with the object as their user pointer, and each
 * casts it back to reach the object's state. touch_ and mouseHeld_ carry a press from its start to
 * its release, so that later events can be matched to it. Positions go through the canvas's
 * ToScreen before they are queued.
 */
#include "engine/browser/PageEvents.h"

#include "engine/Engine.h"
#include "engine/browser/BrowserCanvas.h"
#include "engine/input/Input.h"

namespace engine::browser {

namespace {
// The one touch the game sees, whatever the browser numbers it.
constexpr int kTouchFinger = 0;
constexpr unsigned short kMainButton = 0;
}  // namespace

PageEvents::PageEvents(Engine& engine, BrowserCanvas& canvas, std::function<void()> gesture)
    : engine_(&engine), canvas_(&canvas), gesture_(std::move(gesture)) {
    Listen(true);
}

PageEvents::~PageEvents() {
    // The browser holds a raw pointer to this object, so the callbacks must go before it does.
    Listen(false);
}

void PageEvents::Listen(bool on) {
    // Emscripten removes a handler when it is given a null callback for the same target, so one
    // list of calls serves both directions.
    void* self = on ? this : nullptr;
    const auto touch = on ? OnTouch : nullptr;
    const auto mouse = on ? OnMouse : nullptr;
    const auto focus = on ? OnFocus : nullptr;
    const char* target = canvas_->selector().c_str();
    // The canvas is enough for touches: a touch keeps sending its events to the element it began
    // on, even after the finger leaves it.
    emscripten_set_touchstart_callback(target, self, true, touch);
    emscripten_set_touchmove_callback(target, self, true, touch);
    emscripten_set_touchend_callback(target, self, true, touch);
    emscripten_set_touchcancel_callback(target, self, true, touch);
    emscripten_set_mousedown_callback(target, self, true, mouse);
    // A drag that leaves the canvas still moves and lets go.
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, self, true, mouse);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, self, true, mouse);
    emscripten_set_visibilitychange_callback(self, true, on ? OnVisibility : nullptr);
    emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, self, true, focus);
    emscripten_set_focus_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, self, true, focus);
}

EM_BOOL PageEvents::OnTouch(int type, const EmscriptenTouchEvent* event, void* self) {
    auto& page = *static_cast<PageEvents*>(self);
    Input& input = page.engine_->System<Input>();
    // Runs once per event, before the touches are looked at, whichever finger was lifted. A
    // cancelled touch does not count.
    if (type == EMSCRIPTEN_EVENT_TOUCHEND && page.gesture_) page.gesture_();
    for (int i = 0; i < event->numTouches; ++i) {
        const EmscriptenTouchPoint& touch = event->touches[i];
        // The list also holds fingers that did not cause this event.
        if (!touch.isChanged) continue;
        const glm::vec2 at =
            page.canvas_->ToScreen({static_cast<float>(touch.targetX), static_cast<float>(touch.targetY)});
        if (type == EMSCRIPTEN_EVENT_TOUCHSTART) {
            // With touch 5 down, touch 6 is skipped here. When 5 lifts, touch_ returns to -1, but
            // 6 still matches nothing until it is lifted and lands anew.
            if (page.touch_ >= 0) continue;  // not the first touch
            page.touch_ = touch.identifier;
            input.QueueEvent(PointerPhase::Down, at, kTouchFinger);
        } else if (touch.identifier == page.touch_) {
            const bool lifted = type == EMSCRIPTEN_EVENT_TOUCHEND || type == EMSCRIPTEN_EVENT_TOUCHCANCEL;
            input.QueueEvent(lifted ? PointerPhase::Up : PointerPhase::Move, at, kTouchFinger);
            if (lifted) page.touch_ = -1;
        }
    }
    return true;  // no scrolling, no zoom, no mouse events made of touches
}

EM_BOOL PageEvents::OnMouse(int type, const EmscriptenMouseEvent* event, void* self) {
    auto& page = *static_cast<PageEvents*>(self);
    Input& input = page.engine_->System<Input>();
    // Window-wide events come in viewport coordinates; the canvas's own relative to it.
    const glm::vec2 at =
        type == EMSCRIPTEN_EVENT_MOUSEDOWN
            ? page.canvas_->ToScreen({static_cast<float>(event->targetX), static_cast<float>(event->targetY)})
            : page.canvas_->ToScreen(
                  glm::vec2{static_cast<float>(event->clientX), static_cast<float>(event->clientY)} -
                  page.canvas_->origin());
    switch (type) {
        case EMSCRIPTEN_EVENT_MOUSEDOWN:
            // Other buttons are left to the browser.
            if (event->button != kMainButton) return false;
            if (page.gesture_) page.gesture_();
            page.mouseHeld_ = true;
            input.QueueEvent(PointerPhase::Down, at);
            return true;
        case EMSCRIPTEN_EVENT_MOUSEUP:
            // Releases are heard window-wide, so one may belong to a press that began outside the
            // canvas. Dropping it keeps each mouse Up paired with an earlier Down.
            if (event->button != kMainButton || !page.mouseHeld_) return false;
            page.mouseHeld_ = false;
            input.QueueEvent(PointerPhase::Up, at);
            return true;
        case EMSCRIPTEN_EVENT_MOUSEMOVE:
            // Queued whether or not the button is held. Returning false leaves the browser's own
            // handling of the move in place.
            input.QueueEvent(PointerPhase::Move, at);
            return false;
        default:
            return false;
    }
}

EM_BOOL PageEvents::OnVisibility(int, const EmscriptenVisibilityChangeEvent* event, void* self) {
    static_cast<PageEvents*>(self)->SetFocused(!event->hidden);
    return false;
}

EM_BOOL PageEvents::OnFocus(int type, const EmscriptenFocusEvent*, void* self) {
    // Serves both blur and focus, told apart by the event type.
    static_cast<PageEvents*>(self)->SetFocused(type == EMSCRIPTEN_EVENT_FOCUS);
    return false;
}

// A hidden tab usually blurs as well: the game hears one change, not two.
void PageEvents::SetFocused(bool focused) {
    // If hiding the tab sends both a visibility change and a blur, the first sets focused_ to
    // false and the second ends here.
    if (focused == focused_) return;
    // Stored before the engine is told, so focused() already gives the new answer during SetFocus.
    focused_ = focused;
    engine_->SetFocus(focused);
}

}  // namespace engine::browser

#pragma once

#include <emscripten/html5.h>

#include <functional>

namespace engine {
class Engine;
}

namespace engine::browser {

class BrowserCanvas;

// Hands the page's events to the engine, as the desktop window hands its own: touches and the
// mouse's main button to the input as the one pointer, and the page's visibility and focus as
// the application's focus, so the game saves when the tab is hidden or the phone locks.
//
// The pointer is the first touch only: a second finger that lands while the first is down is
// not seen, for its whole life, as the game's input expects. Touches are taken from the
// browser before it scrolls, zooms or makes mouse events of them.
class PageEvents {
public:
    // `gesture` runs inside every click and at the end of every touch, the moments browsers
    // count as the player's gesture: what only a gesture may do (starting sound) is done there.
    PageEvents(Engine& engine, BrowserCanvas& canvas, std::function<void()> gesture);
    PageEvents(const PageEvents&) = delete;
    PageEvents& operator=(const PageEvents&) = delete;
    ~PageEvents();

    bool focused() const { return focused_; }

private:
    static EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* event, void* self);
    static EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* event, void* self);
    static EM_BOOL OnVisibility(int type, const EmscriptenVisibilityChangeEvent* event, void* self);
    static EM_BOOL OnFocus(int type, const EmscriptenFocusEvent* event, void* self);

    // Registers the callbacks, or with false removes them.
    void Listen(bool on);
    void SetFocused(bool focused);

    Engine* engine_;
    BrowserCanvas* canvas_;
    std::function<void()> gesture_;
    long touch_ = -1;  // the browser's id of the touch that is the pointer, -1 for none
    bool mouseHeld_ = false;
    bool focused_ = true;
};

}  // namespace engine::browser

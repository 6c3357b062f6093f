/*
 * Takes SDL's events off the queue and passes them to the engine as pointer input, focus changes
 * and screen sizes. PumpAll empties the queue and sends each event through Route, which picks
 * RouteMouse or RouteTouch for pointers. Both queue positions in window units with y going up, and
 * a false result travels back to the caller when the window should close.
 */
#include "engine/platform/WindowEvents.h"

#include "engine/Engine.h"
#include "engine/input/Input.h"

namespace engine::platform {

namespace {

// SDL counts y down from the top: in a window 600 high, y 100 becomes 500.
glm::vec2 FromWindow(glm::vec2 at, glm::vec2 windowSize) {
    return {at.x, windowSize.y - at.y};
}

// Touch ids are 64-bit and any value; the input wants a non-negative int apart from the mouse.
int FingerOf(SDL_FingerID id) {
    // Keeps the low 31 bits, so the result cannot be negative: 0x100000005 becomes 5.
    return static_cast<int>(static_cast<std::uint64_t>(id) & 0x7fffffffu);
}

void RouteMouse(const SDL_Event& e, glm::vec2 windowSize, Input& input) {
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // SDL also reports touches as a mouse; those arrive as touches already.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return;
            input.QueueEvent(e.type == SDL_MOUSEBUTTONDOWN ? PointerPhase::Down : PointerPhase::Up,
                             FromWindow({e.button.x, e.button.y}, windowSize));
            return;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) return;
            input.QueueEvent(PointerPhase::Move, FromWindow({e.motion.x, e.motion.y}, windowSize));
            return;
        default:
            return;
    }
}

void RouteTouch(const SDL_Event& e, glm::vec2 windowSize, Input& input) {
    // The counterpart of the mouse check: SDL can also report the mouse as a touch, which would
    // queue one press twice.
    if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return;
    const PointerPhase phase = e.type == SDL_FINGERDOWN ? PointerPhase::Down
                               : e.type == SDL_FINGERUP ? PointerPhase::Up
                                                        : PointerPhase::Move;
    // SDL gives finger positions as fractions of the window: x 0.25 in a width of 800 is 200.
    const glm::vec2 at{e.tfinger.x * windowSize.x, e.tfinger.y * windowSize.y};
    input.QueueEvent(phase, FromWindow(at, windowSize), FingerOf(e.tfinger.fingerId));
}

}  // namespace

bool WindowEvents::Route(const SDL_Event& event, glm::vec2 windowSize, Engine& engine) {
    switch (event.type) {
        case SDL_QUIT:
            return false;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEMOTION:
            RouteMouse(event, windowSize, engine.System<Input>());
            return true;
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION:
            RouteTouch(event, windowSize, engine.System<Input>());
            return true;
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    engine.SetFocus(true);
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    engine.SetFocus(false);
                    break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    // For this event data1 and data2 are the new width and height.
                    engine.System<Input>().SetScreenSize(glm::vec2(static_cast<float>(event.window.data1),
                                                                   static_cast<float>(event.window.data2)));
                    break;
                case SDL_WINDOWEVENT_CLOSE:
                    return false;
                default:
                    break;
            }
            return true;
        default:
            return true;
    }
}

// False once a quit or close event was among those pumped. exposed may be null and is only ever
// set to true, so the caller must clear it beforehand.
bool WindowEvents::PumpAll(SDL_Window* window, Engine& engine, bool* exposed) {
    bool open = true;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (exposed && event.type == SDL_WINDOWEVENT &&
            (event.window.event == SDL_WINDOWEVENT_EXPOSED || event.window.event == SDL_WINDOWEVENT_SHOWN ||
             event.window.event == SDL_WINDOWEVENT_RESTORED || event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED))
            *exposed = true;
        // Asked anew for each event, because the height is needed to flip y and may change between
        // events.
        int w = 0, h = 0;
        SDL_GetWindowSize(window, &w, &h);
        // Route stands left of the && so that events after a close are still delivered; open stays
        // false once it is.
        open = Route(event, glm::vec2(static_cast<float>(w), static_cast<float>(h)), engine) && open;
    }
    return open;
}

}  // namespace engine::platform

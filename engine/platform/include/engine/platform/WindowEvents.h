#pragma once

#include <SDL.h>

#include <glm/glm.hpp>

namespace engine {
class Engine;
}

namespace engine::platform {

// Hands the window's events to the engine: the primary mouse button and touches to its input
// (in canvas pixels, y up from the bottom left, as UI rectangles are laid out), focus changes
// to SetFocus, a new window size to the input's screen size.
class WindowEvents {
public:
    // Returns false for an event that closes the window.
    static bool Route(const SDL_Event& event, glm::vec2 windowSize, Engine& engine);
    // Routes every pending event; false once one of them closed the window. `exposed`, when
    // given, is set when the window's picture was lost or shown anew and must be drawn again.
    static bool PumpAll(SDL_Window* window, Engine& engine, bool* exposed = nullptr);
};

}  // namespace engine::platform

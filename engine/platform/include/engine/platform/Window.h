#pragma once

#include <SDL.h>

#include <glm/glm.hpp>
#include <memory>
#include <stdexcept>
#include <string>

namespace engine::platform {

class BackBufferQuery;

// The window could not be made: no video driver, or no GL 3.3 core (or GLES 3.0) context.
class WindowError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct WindowSettings {
    std::string title = "Digit Runner";
    int width = 720;  // a portrait phone
    int height = 1280;
    // A GLES 3.0 context, as a phone's browser gives (WebGL 2), instead of GL 3.3 core.
    bool gles = false;
};

// An SDL window with a current GL 3.3 core or GLES 3.0 context. It works on a desktop, under
// Xvfb and on SDL's offscreen driver with no display at all.
class Window {
public:
    explicit Window(const WindowSettings& settings = {});
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;
    ~Window();

    // In window coordinates, which pointer positions use.
    glm::ivec2 size() const;
    // The back buffer in pixels (larger than size() on high-density screens).
    glm::ivec2 drawableSize() const;

    // Asks for the swap to wait for the screen when `vSyncCount` is above 0. Drivers that
    // cannot (Xvfb) refuse; that is not an error, the frame pacing still holds the rate.
    // Repeating the current request costs nothing.
    void SetVSync(int vSyncCount);

    void Present();
    // Before a frame is drawn: how many swaps ago the back buffer's pixels were presented, as
    // the platform promises (1: they are the last frame), or 0 when it promises nothing.
    int BackBufferAge() const;
    SDL_Window* handle() const { return window_; }
    bool gles() const { return gles_; }

private:
    SDL_Window* window_ = nullptr;
    std::unique_ptr<BackBufferQuery> backBuffer_;
    SDL_GLContext context_ = nullptr;
    int requestedVSync_ = -1;
    bool gles_ = false;
};

}  // namespace engine::platform

/*
 * Opens one SDL window with an OpenGL context, GLES 3.0 or desktop 3.3 core as the settings ask,
 * and closes both again. The constructor either ends with a context of at least that version or
 * undoes its steps and throws WindowError. Later calls go through to SDL, except that the swap
 * setting remembers the last request and the back buffer's age comes from a query object.
 */
#include "engine/platform/Window.h"

#include <epoxy/gl.h>

#include "BackBufferQuery.h"
#include "DriverAllocationScope.h"

namespace engine::platform {

Window::Window(const WindowSettings& settings) : gles_(settings.gles) {
    const DriverAllocationScope driver;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        throw WindowError(std::string("no video driver: ") + SDL_GetError());
    // SDL reads these attributes when it makes the window and context, so they must be set before
    // either.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, gles_ ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                        gles_ ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    window_ = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               settings.width, settings.height, SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
        // The text is copied first, since shutting SDL down may change it. A throwing constructor
        // runs no destructor, so each failure path releases what was made before it.
        const std::string reason = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw WindowError("cannot open a window: " + reason);
    }
    context_ = SDL_GL_CreateContext(window_);
    const char* wanted = gles_ ? "GLES 3.0" : "GL 3.3 core";
    // Epoxy writes version 3.3 as 33 and needs a current context, so a failed creation stops at
    // the first operand.
    const bool enough = context_ && (gles_ ? !epoxy_is_desktop_gl() && epoxy_gl_version() >= 30
                                           : epoxy_is_desktop_gl() && epoxy_gl_version() >= 33);
    if (!enough) {
        const std::string reason = context_ ? std::string("the driver gives less than ") + wanted : SDL_GetError();
        if (context_) SDL_GL_DeleteContext(context_);
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw WindowError(std::string("cannot make a ") + wanted + " context: " + reason);
    }
    backBuffer_ = std::make_unique<BackBufferQuery>();
}

Window::~Window() {
    const DriverAllocationScope driver;
    // Goes first, while the context is still there.
    backBuffer_.reset();
    SDL_GL_DeleteContext(context_);
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

glm::ivec2 Window::size() const {
    glm::ivec2 s{0};
    SDL_GetWindowSize(window_, &s.x, &s.y);
    return s;
}

// In pixels, which on a high-DPI display can be more than size() gives: 1280 by 720 there may be
// 2560 by 1440 here.
glm::ivec2 Window::drawableSize() const {
    glm::ivec2 s{0};
    SDL_GL_GetDrawableSize(window_, &s.x, &s.y);
    return s;
}

void Window::SetVSync(int vSyncCount) {
    if (vSyncCount == requestedVSync_) return;
    requestedVSync_ = vSyncCount;
    // SDL swaps once per refresh at most; a request for more refreshes per swap gets one,
    // and the frame pacing makes up the rest.
    SDL_GL_SetSwapInterval(vSyncCount > 0 ? 1 : 0);
}

int Window::BackBufferAge() const {
    return backBuffer_->Age();
}

void Window::Present() {
    SDL_GL_SwapWindow(window_);
}

}  // namespace engine::platform

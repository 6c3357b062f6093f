#pragma once

#include <emscripten/html5.h>

#include <glm/glm.hpp>
#include <memory>
#include <string>

namespace engine::browser {

// The page's canvas and its WebGL 2 context. The page lays the canvas out in CSS pixels; its
// drawing buffer follows at the device's pixel ratio, so a high-density phone gets every one
// of its pixels. The game itself lays out a screen 720 pixels wide, as on the desktop window,
// and as tall as the canvas's aspect makes it: phones of every shape see the same layout,
// stretched where its anchors say.
class BrowserCanvas {
public:
    static constexpr float kScreenWidth = 720.0f;

    // Null, with the reason, when the browser gives no WebGL 2 context.
    static std::unique_ptr<BrowserCanvas> Create(const std::string& selector, std::string& reason);
    BrowserCanvas(const BrowserCanvas&) = delete;
    BrowserCanvas& operator=(const BrowserCanvas&) = delete;
    ~BrowserCanvas();

    // Matches the drawing buffer to the canvas's CSS size and the pixel ratio (both change when
    // the phone turns, the window is resized or the page is zoomed).
    void Resize();

    const std::string& selector() const { return selector_; }
    glm::ivec2 drawableSize() const { return drawable_; }
    // The game's screen, in the pixels pointer positions and UI rectangles use.
    glm::vec2 screenSize() const;
    // A point in CSS pixels from the canvas's top left corner, as the game's screen has it: x
    // from the left, y up from the bottom.
    glm::vec2 ToScreen(glm::vec2 css) const;
    // Where the canvas's top left corner is in the page's viewport, in CSS pixels.
    glm::vec2 origin() const { return origin_; }

private:
    BrowserCanvas(std::string selector, EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context);

    std::string selector_;
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context_;
    glm::vec2 css_{kScreenWidth, 1280.0f};
    glm::vec2 origin_{0.0f};
    glm::ivec2 drawable_{0, 0};  // none yet: the first Resize sets the buffer
};

}  // namespace engine::browser

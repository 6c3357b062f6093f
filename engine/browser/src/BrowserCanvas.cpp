#include "engine/browser/BrowserCanvas.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <cmath>

namespace engine::browser {

namespace {

// From this pixel ratio up the canvas is drawn without multisampling. A pixel of a phone at 3
// is a third of a CSS pixel, too small for a stair on an edge to show, and at 390x844 CSS
// pixels four samples a pixel would cost a drawing buffer of 1170x2532 about 90 MiB more (the
// colour and depth of every sample) and four times the fill. The desktop window draws
// without multisampling too.
constexpr double kNoMultisampleRatio = 2.0;

// The canvas's place in the viewport: window-wide mouse events come in viewport coordinates.
EM_JS(void, dr_canvas_origin, (const char* selector, double* x, double* y), {
    const canvas = document.querySelector(UTF8ToString(selector));
    const rect = canvas ? canvas.getBoundingClientRect() : {left : 0, top : 0};
    HEAPF64[x >> 3] = rect.left;
    HEAPF64[y >> 3] = rect.top;
});

}  // namespace

std::unique_ptr<BrowserCanvas> BrowserCanvas::Create(const std::string& selector, std::string& reason) {
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    attributes.alpha = false;
    attributes.depth = true;
    attributes.stencil = false;
    attributes.antialias = emscripten_get_device_pixel_ratio() < kNoMultisampleRatio;
    attributes.premultipliedAlpha = false;
    // Screenshots are taken of the page as shown, so the buffer need not outlive the frame.
    attributes.preserveDrawingBuffer = false;
    attributes.powerPreference = EM_WEBGL_POWER_PREFERENCE_HIGH_PERFORMANCE;
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context(selector.c_str(), &attributes);
    if (context <= 0) {
        reason = "this browser has no WebGL 2";
        return nullptr;
    }
    emscripten_webgl_make_context_current(context);
    std::unique_ptr<BrowserCanvas> canvas(new BrowserCanvas(selector, context));
    canvas->Resize();
    return canvas;
}

BrowserCanvas::BrowserCanvas(std::string selector, EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context)
    : selector_(std::move(selector)), context_(context) {}

BrowserCanvas::~BrowserCanvas() {
    emscripten_webgl_destroy_context(context_);
}

void BrowserCanvas::Resize() {
    double width = 0.0, height = 0.0;
    emscripten_get_element_css_size(selector_.c_str(), &width, &height);
    if (width < 1.0 || height < 1.0) return;  // not laid out yet: keep the last size
    css_ = {static_cast<float>(width), static_cast<float>(height)};
    // A page zoomed out can report a ratio below 1, which is raised to 1 so the buffer has at
    // least one pixel per CSS pixel. A 390 by 844 element at ratio 3 gets a 1170 by 2532 buffer.
    const double ratio = std::max(1.0, emscripten_get_device_pixel_ratio());
    const glm::ivec2 drawable{static_cast<int>(std::lround(width * ratio)), static_cast<int>(std::lround(height * ratio))};
    // Setting a canvas's size clears its buffer even when the numbers are the same, so it is done
    // only on a real change.
    if (drawable != drawable_) {
        drawable_ = drawable;
        emscripten_set_canvas_element_size(selector_.c_str(), drawable_.x, drawable_.y);
    }
    // Read even when the size is unchanged, since the element can move without being resized.
    double x = 0.0, y = 0.0;
    dr_canvas_origin(selector_.c_str(), &x, &y);
    origin_ = {static_cast<float>(x), static_cast<float>(y)};
}

glm::vec2 BrowserCanvas::screenSize() const {
    return {kScreenWidth, kScreenWidth * css_.y / css_.x};
}

// Scales both axes by the width alone and turns y over, as page y grows downwards and screen y
// upwards. On an 800 by 400 element, the point (400, 100) becomes 0.5 and 0.375 of kScreenWidth.
glm::vec2 BrowserCanvas::ToScreen(glm::vec2 css) const {
    const float scale = kScreenWidth / css_.x;
    return {css.x * scale, (css_.y - css.y) * scale};
}

}  // namespace engine::browser

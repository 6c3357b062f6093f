#pragma once

namespace engine::platform {

// What the platform promises about the back buffer of the current context's surface after a
// swap, asked of EGL when EGL made the context: a pbuffer's swap leaves its pixels as they are
// and a preserved swap keeps them (always the last frame), a surface with EGL_EXT_buffer_age
// says each frame how old they are. GLX, and EGL surfaces that promise nothing, give 0. EGL is
// looked up only in an already loaded libEGL: a GLX window never loads it.
class BackBufferQuery {
public:
    BackBufferQuery();  // with the context current
    BackBufferQuery(const BackBufferQuery&) = delete;
    BackBufferQuery& operator=(const BackBufferQuery&) = delete;
    ~BackBufferQuery();

    // How many swaps ago the back buffer's pixels were presented (1: the last frame), or 0.
    int Age() const;

private:
    using QuerySurface = unsigned (*)(void*, void*, int, int*);
    void* library_ = nullptr;
    void* display_ = nullptr;
    void* surface_ = nullptr;
    QuerySurface querySurface_ = nullptr;
    bool alwaysLast_ = false;
    bool bufferAge_ = false;
};

}  // namespace engine::platform

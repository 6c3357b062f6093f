/*
 * Resolves the EGL functions at run time and settles in the constructor what the current surface
 * guarantees. Each early return there leaves both flags false, so Age falls through to 0.
 * Otherwise Age answers 1 from a stored flag, or asks EGL again on each call, since a buffer's age
 * changes from swap to swap.
 */
#include "BackBufferQuery.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <dlfcn.h>

#include <cstring>

namespace engine::platform {

namespace {

template <typename F>
F Find(void* library, const char* name) {
    return reinterpret_cast<F>(dlsym(library, name));
}

bool HasExtension(const char* extensions, const char* name) {
    if (!extensions) return false;
    const std::size_t length = std::strlen(name);
    // Only a whole space-separated word counts: "EGL_EXT_buffer_age" must not match inside a
    // longer name that starts with it. The first test also keeps at[-1] from reading before the
    // string.
    for (const char* at = std::strstr(extensions, name); at; at = std::strstr(at + length, name))
        if ((at == extensions || at[-1] == ' ') && (at[length] == ' ' || at[length] == '\0')) return true;
    return false;
}

}  // namespace

BackBufferQuery::BackBufferQuery() {
    // RTLD_NOLOAD still takes a reference on a library it finds, which the destructor's dlclose
    // gives back.
    library_ = dlopen("libEGL.so.1", RTLD_LAZY | RTLD_NOLOAD);
    if (!library_) return;
    const auto currentContext = Find<PFNEGLGETCURRENTCONTEXTPROC>(library_, "eglGetCurrentContext");
    const auto currentDisplay = Find<PFNEGLGETCURRENTDISPLAYPROC>(library_, "eglGetCurrentDisplay");
    const auto currentSurface = Find<PFNEGLGETCURRENTSURFACEPROC>(library_, "eglGetCurrentSurface");
    const auto queryString = Find<PFNEGLQUERYSTRINGPROC>(library_, "eglQueryString");
    const auto querySurface = Find<PFNEGLQUERYSURFACEPROC>(library_, "eglQuerySurface");
    // libEGL can be loaded while another API made the context; EGL then reports no current
    // context.
    if (!currentContext || !currentDisplay || !currentSurface || !queryString || !querySurface ||
        currentContext() == EGL_NO_CONTEXT)
        return;
    display_ = currentDisplay();
    surface_ = currentSurface(EGL_DRAW);
    if (surface_ == EGL_NO_SURFACE) return;
    querySurface_ = reinterpret_cast<QuerySurface>(querySurface);
    // EGL fills EGL_LARGEST_PBUFFER in for a pbuffer alone and leaves the value of any other
    // surface as it was.
    EGLint largest = -1, behaviour = 0;
    const bool pbuffer = querySurface(display_, surface_, EGL_LARGEST_PBUFFER, &largest) && largest != -1;
    const bool preserved =
        querySurface(display_, surface_, EGL_SWAP_BEHAVIOR, &behaviour) && behaviour == EGL_BUFFER_PRESERVED;
    alwaysLast_ = pbuffer || preserved;
    bufferAge_ = HasExtension(queryString(display_, EGL_EXTENSIONS), "EGL_EXT_buffer_age");
}

BackBufferQuery::~BackBufferQuery() {
    if (library_) dlclose(library_);
}

int BackBufferQuery::Age() const {
    if (alwaysLast_) return 1;
    EGLint age = 0;
    // bufferAge_ is set only after querySurface_, so the pointer is valid here. EGL's own age 0
    // means undefined contents, the same as no promise.
    if (bufferAge_ && querySurface_(display_, surface_, EGL_BUFFER_AGE_EXT, &age)) return age;
    return 0;
}

}  // namespace engine::platform

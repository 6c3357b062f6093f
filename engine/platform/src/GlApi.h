#pragma once

// The GL entry points the back ends use. On the desktop epoxy resolves them for whichever
// context was made (GL 3.3 core or GLES 3.0); a browser build gets them from its WebGL 2
// headers. Nothing here knows which window system made the context.
#if defined(__EMSCRIPTEN__)
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

// The implementations of the header-only libraries the engine uses, from Debian's headers: the
// model loader, and with it the picture decoder and writer. Compiled into the engine rather
// than linked from Debian's shared libraries of them, so that a headless process, which reads
// no model or picture, has no two libraries to map and bind at start-up (the window module
// takes what it uses of them from the executable, as it takes the engine).
#define TINYGLTF_IMPLEMENTATION
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <tiny_gltf.h>

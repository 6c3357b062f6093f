// The implementations of the header-only libraries the engine uses, which the desktop build
// links from Debian's shared libraries: the model loader, and with it the picture decoder and
// writer.
#define TINYGLTF_IMPLEMENTATION
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <tiny_gltf.h>

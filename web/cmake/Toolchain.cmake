# The browser build: emscripten's own toolchain, plus what every compile of it needs.
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)

# Exceptions are the engine's error boundary, so they must be caught in WebAssembly too; the
# native form is smaller and faster than emscripten's JavaScript emulation.
# web/compat holds standard headers the toolchain's library lacks; the compiler warns that the
# coroutine names it hands on are the experimental ones.
set(CMAKE_CXX_FLAGS_INIT "-fwasm-exceptions -isystem ${CMAKE_CURRENT_LIST_DIR}/../compat -Wno-deprecated-experimental-coroutine")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-fwasm-exceptions -sALLOW_MEMORY_GROWTH=1")

# Cross-compiling, CMake searches only emscripten's sysroot, and the host's package
# configurations would add all of /usr/include (the host C library's headers among them) to
# every compile. The configurations under packages/ stage just the header-only libraries.
set(glm_DIR ${CMAKE_CURRENT_LIST_DIR}/packages/glm CACHE PATH "" FORCE)
set(nlohmann_json_DIR ${CMAKE_CURRENT_LIST_DIR}/packages/nlohmann_json CACHE PATH "" FORCE)
set(TinyGLTF_DIR ${CMAKE_CURRENT_LIST_DIR}/packages/TinyGLTF CACHE PATH "" FORCE)
# pkg-config sees only the descriptions made for this build (headers, no host libraries).
set(ENV{PKG_CONFIG_LIBDIR} ${CMAKE_CURRENT_LIST_DIR}/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")

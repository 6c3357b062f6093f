# The WebAssembly build, included by the top-level CMakeLists when the compiler is emscripten
# (web/cmake/Toolchain.cmake). It builds the engine core and the game as the native build does,
# and two programs of them: the headless runner for node (its traces are compared with the
# native runner's) and the game for the browser page.

# The window runner is the desktop's; the browser has its own.
get_target_property(DR_RUNNER_SOURCES digit-runner SOURCES)
list(FILTER DR_RUNNER_SOURCES EXCLUDE REGEX ".*/app/WindowRunner\\.cpp$")
set_target_properties(digit-runner PROPERTIES SOURCES "${DR_RUNNER_SOURCES}")

# The headless runner under node: the host's file system as it is, the exit status as the
# process's, and the same options as natively. Compiled synchronously: node's own fetch
# cannot read a file path, and the loader would try it first.
set_target_properties(digit-runner PROPERTIES SUFFIX ".js")
target_link_options(digit-runner PRIVATE -sNODERAWFS=1 -sENVIRONMENT=node -sEXIT_RUNTIME=1
                    -sWASM_ASYNC_COMPILATION=0)

# The engine's and the game's own tests, run under node: the same cases on the browser build's
# compiler, standard library and C library as on the desktop's. Left out are the runner's tests
# (they start the native executable) and the desktop window's. GoogleTest comes as sources
# with Debian's package, built here with the rest.
if(EXISTS /usr/src/googletest/googletest/src/gtest-all.cc)
  add_library(web_gtest STATIC /usr/src/googletest/googletest/src/gtest-all.cc
                               /usr/src/googletest/googlemock/src/gmock-all.cc)
  target_include_directories(web_gtest SYSTEM PUBLIC /usr/src/googletest/googletest/include
                             /usr/src/googletest/googlemock/include
                             PRIVATE /usr/src/googletest/googletest /usr/src/googletest/googlemock)
  file(GLOB_RECURSE DR_WEB_TEST_SOURCES CONFIGURE_DEPENDS tests/*.cpp)
  list(FILTER DR_WEB_TEST_SOURCES EXCLUDE REGEX ".*/tests/(app|bench|platform)/.*")
  add_executable(digit-web-tests ${DR_WEB_TEST_SOURCES} /usr/src/googletest/googletest/src/gtest_main.cc)
  target_include_directories(digit-web-tests PRIVATE tests)
  target_link_libraries(digit-web-tests PRIVATE game engine_core web_gtest dr_warnings)
  target_compile_definitions(digit-web-tests PRIVATE DR_ASSETS_DIR="${CMAKE_SOURCE_DIR}/assets"
                             DR_TEST_DATA_DIR="${CMAKE_SOURCE_DIR}/tests/data")
  set_target_properties(digit-web-tests PROPERTIES SUFFIX ".js")
  target_link_options(digit-web-tests PRIVATE -sNODERAWFS=1 -sENVIRONMENT=node -sEXIT_RUNTIME=1
                      -sWASM_ASYNC_COMPILATION=0)
endif()

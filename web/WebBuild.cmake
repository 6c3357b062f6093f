# The WebAssembly build, included by the top-level CMakeLists when the compiler is emscripten
# (web/cmake/Toolchain.cmake). It builds the engine core and the game as the native build does,
# and three programs of them: the game for the browser page (game.js), the headless runner for
# node (digit-runner.js; its traces are compared with the native runner's) and the engine's
# tests for node (digit-web-tests.js).

# The runner's parts that every program here shares: script, trace, tracers, options.
get_target_property(DR_RUNNER_SOURCES digit-runner SOURCES)
set(DR_RUNNER_PARTS ${DR_RUNNER_SOURCES})
list(FILTER DR_RUNNER_PARTS EXCLUDE REGEX ".*/app/(main|WindowModule|HeadlessRunner)\\.cpp$")
add_library(runner_parts OBJECT ${DR_RUNNER_PARTS})
target_include_directories(runner_parts PUBLIC ${CMAKE_SOURCE_DIR}/app)
target_link_libraries(runner_parts PUBLIC game engine_core nlohmann_json::nlohmann_json PRIVATE dr_warnings)
target_compile_definitions(runner_parts PRIVATE DR_ASSETS_DIR="${CMAKE_SOURCE_DIR}/assets")

# The headless runner under node: the host's file system as it is, the exit status as the
# process's, and the same options as natively. Compiled synchronously: node's own fetch
# cannot read a file path, and the loader would try it first.
set_target_properties(digit-runner PROPERTIES SOURCES "${CMAKE_SOURCE_DIR}/app/main.cpp;${CMAKE_SOURCE_DIR}/app/HeadlessRunner.cpp"
                      SUFFIX ".js")
target_link_libraries(digit-runner PRIVATE runner_parts)
set(DR_NODE_LINK -sNODERAWFS=1 -sENVIRONMENT=node -sEXIT_RUNTIME=1 -sWASM_ASYNC_COMPILATION=0)
target_link_options(digit-runner PRIVATE ${DR_NODE_LINK})

# The browser's platform: the page's canvas, events, sound, storage and vibration
# (engine/browser), and the desktop's GL back end, which speaks WebGL 2 as GLES 3.0.
file(GLOB DR_BROWSER_SOURCES CONFIGURE_DEPENDS engine/browser/src/*.cpp)
add_library(engine_browser OBJECT ${DR_BROWSER_SOURCES})
target_include_directories(engine_browser PUBLIC engine/browser/include)
target_link_libraries(engine_browser PUBLIC engine_core PRIVATE dr_warnings)

file(GLOB DR_GL_SOURCES CONFIGURE_DEPENDS engine/platform/src/*.cpp)
list(FILTER DR_GL_SOURCES EXCLUDE REGEX ".*/(Window|WindowEvents|BackBufferQuery|FramePacer|SdlAudioBackend)\\.cpp$")
add_library(engine_gl OBJECT ${DR_GL_SOURCES})
target_include_directories(engine_gl PUBLIC engine/platform/include PRIVATE engine/platform/src)
target_link_libraries(engine_gl PUBLIC engine_core PRIVATE PkgConfig::STB dr_warnings)
# The baked models and glyph atlas come from the desktop build's baking tools (they run on the
# host), packed with the assets.
set(DR_HOST_BAKED_DIR "${CMAKE_SOURCE_DIR}/build/release/baked" CACHE PATH "The native build's baked assets")
target_compile_definitions(engine_gl PRIVATE DR_BAKED_DIR="/baked")

# The sound clips go into the page's package with their samples as second differences, which
# compress to under half (web/difference_clips.py; the audio back end adds them up again).
find_package(Python3 REQUIRED COMPONENTS Interpreter)
file(GLOB DR_CLIP_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/Sounds/Clips/*)
set(DR_PACKED_CLIPS_DIR ${CMAKE_BINARY_DIR}/packed-clips)
set(DR_PACKED_CLIPS)
foreach(clip ${DR_CLIP_SOURCES})
  get_filename_component(name ${clip} NAME)
  list(APPEND DR_PACKED_CLIPS ${DR_PACKED_CLIPS_DIR}/${name})
endforeach()
add_custom_command(OUTPUT ${DR_PACKED_CLIPS}
  COMMAND Python3::Interpreter ${CMAKE_SOURCE_DIR}/web/difference_clips.py ${CMAKE_SOURCE_DIR}/assets/Sounds/Clips
          ${DR_PACKED_CLIPS_DIR}
  DEPENDS ${DR_CLIP_SOURCES} ${CMAKE_SOURCE_DIR}/web/difference_clips.py
  COMMENT "Differencing the sound clips for the page's package")
add_custom_target(packed_clips DEPENDS ${DR_PACKED_CLIPS})

file(GLOB DR_PAGE_SOURCES CONFIGURE_DEPENDS web/src/*.cpp)
add_executable(digit-web ${DR_PAGE_SOURCES})
target_link_libraries(digit-web PRIVATE runner_parts engine_browser engine_gl game engine_core dr_warnings)
set_target_properties(digit-web PROPERTIES OUTPUT_NAME game SUFFIX ".js")
target_link_options(digit-web PRIVATE
  -sENVIRONMENT=web -sUSE_WEBGL2=1 -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sFULL_ES3=1
  -lidbfs.js -sFORCE_FILESYSTEM=1
  "-sEXPORTED_RUNTIME_METHODS=['FS','addRunDependency','removeRunDependency']"
  "-sEXPORTED_FUNCTIONS=['_main','_malloc','_free']"
  "SHELL:--exclude-file ${CMAKE_SOURCE_DIR}/assets/Sounds/Clips"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets"
  "SHELL:--preload-file ${DR_PACKED_CLIPS_DIR}@/assets/Sounds/Clips"
  "SHELL:--preload-file ${DR_HOST_BAKED_DIR}@/baked")
add_dependencies(digit-web packed_clips)
set_property(TARGET digit-web APPEND PROPERTY LINK_DEPENDS ${DR_HOST_BAKED_DIR}/Models/Digits.glb ${DR_PACKED_CLIPS})

# The engine's own tests, run under node: the same cases on the browser build's compiler,
# standard library and C library as on the desktop's (the game's are played through by the
# trace comparisons; compiling them too would double CI's time for the browser build).
# GoogleTest comes as sources with Debian's package, built here with the rest.
if(EXISTS /usr/src/googletest/googletest/src/gtest-all.cc)
  add_library(web_gtest STATIC /usr/src/googletest/googletest/src/gtest-all.cc
                               /usr/src/googletest/googlemock/src/gmock-all.cc)
  target_include_directories(web_gtest SYSTEM PUBLIC /usr/src/googletest/googletest/include
                             /usr/src/googletest/googlemock/include
                             PRIVATE /usr/src/googletest/googletest /usr/src/googletest/googlemock)
  file(GLOB_RECURSE DR_WEB_TEST_SOURCES CONFIGURE_DEPENDS tests/engine/*.cpp)
  add_executable(digit-web-tests ${DR_WEB_TEST_SOURCES} /usr/src/googletest/googletest/src/gtest_main.cc)
  target_include_directories(digit-web-tests PRIVATE tests)
  target_link_libraries(digit-web-tests PRIVATE runner_parts game engine_core web_gtest dr_warnings)
  target_compile_definitions(digit-web-tests PRIVATE DR_ASSETS_DIR="${CMAKE_SOURCE_DIR}/assets"
                             DR_TEST_DATA_DIR="${CMAKE_SOURCE_DIR}/tests/data" DR_BAKED_DIR="${DR_HOST_BAKED_DIR}")
  set_target_properties(digit-web-tests PROPERTIES SUFFIX ".js")
  target_link_options(digit-web-tests PRIVATE ${DR_NODE_LINK})

  # The frames of the level-1 win allocate nothing on the browser's standard library either;
  # its counting allocator replaces the global one in this program alone.
  add_executable(digit-web-allocation-tests tests/allocation/FrameAllocationTest.cpp
                 /usr/src/googletest/googletest/src/gtest_main.cc)
  target_include_directories(digit-web-allocation-tests PRIVATE tests)
  target_link_libraries(digit-web-allocation-tests PRIVATE runner_parts game engine_core web_gtest dr_warnings)
  target_compile_definitions(digit-web-allocation-tests PRIVATE DR_ASSETS_DIR="${CMAKE_SOURCE_DIR}/assets"
                             DR_TEST_DATA_DIR="${CMAKE_SOURCE_DIR}/tests/data")
  set_target_properties(digit-web-allocation-tests PROPERTIES SUFFIX ".js")
  # Function names kept, so that an allocation's call stack can be read.
  target_link_options(digit-web-allocation-tests PRIVATE ${DR_NODE_LINK} --profiling-funcs)
endif()

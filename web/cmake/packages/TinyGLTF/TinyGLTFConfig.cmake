include(${CMAKE_CURRENT_LIST_DIR}/../HostHeaders.cmake)
# The header only: the engine compiles the loader itself (engine/src/render/ThirdParty.cpp).
if(NOT TARGET TinyGLTF::TinyGLTF)
  dr_stage_host_headers(tiny_gltf.h)
  add_library(TinyGLTF::TinyGLTF INTERFACE IMPORTED)
  set_target_properties(TinyGLTF::TinyGLTF PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${CMAKE_BINARY_DIR}/host-headers)
endif()

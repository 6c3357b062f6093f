include(${CMAKE_CURRENT_LIST_DIR}/../HostHeaders.cmake)
if(NOT TARGET nlohmann_json::nlohmann_json)
  dr_stage_host_headers(nlohmann)
  add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
  set_target_properties(nlohmann_json::nlohmann_json PROPERTIES
                        INTERFACE_INCLUDE_DIRECTORIES ${CMAKE_BINARY_DIR}/host-headers)
endif()

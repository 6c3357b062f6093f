# Makes an include folder holding only the named entries of the host's /usr/include, so a
# header-only library reaches the cross compile without the rest of the host's headers.
function(dr_stage_host_headers)
  set(staged ${CMAKE_BINARY_DIR}/host-headers)
  foreach(entry IN LISTS ARGN)
    if(NOT EXISTS /usr/include/${entry})
      message(FATAL_ERROR "/usr/include/${entry} is missing (./dev web installs its package)")
    endif()
    file(MAKE_DIRECTORY ${staged})
    file(CREATE_LINK /usr/include/${entry} ${staged}/${entry} SYMBOLIC)
  endforeach()
endfunction()

# The version of the host's header, so the project's minimum version still applies.
file(STRINGS /usr/include/nlohmann/detail/abi_macros.hpp _dr_json_version REGEX "^#define NLOHMANN_JSON_VERSION_(MAJOR|MINOR|PATCH) ")
string(REGEX REPLACE ".*MAJOR ([0-9]+).*MINOR ([0-9]+).*PATCH ([0-9]+).*" "\\1.\\2.\\3" PACKAGE_VERSION "${_dr_json_version}")
set(PACKAGE_VERSION_COMPATIBLE FALSE)
if(PACKAGE_VERSION VERSION_GREATER_EQUAL PACKAGE_FIND_VERSION AND PACKAGE_VERSION MATCHES "^3\\.")
  set(PACKAGE_VERSION_COMPATIBLE TRUE)
endif()

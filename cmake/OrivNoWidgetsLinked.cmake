# Fails when a built library loads Qt's widget library, directly or through
# the libraries it loads (the core-model API works without a window).
# Usage:
#   cmake -DLIBRARY=<file> [-DEXPECT_WIDGETS=ON] -P OrivNoWidgetsLinked.cmake
# EXPECT_WIDGETS turns the verdict round, for the check of the check.

cmake_policy(VERSION 3.25)

if(NOT EXISTS "${LIBRARY}")
  message(FATAL_ERROR "OrivNoWidgetsLinked.cmake: ${LIBRARY} is not built")
endif()
get_filename_component(_folder "${LIBRARY}" DIRECTORY)
file(GET_RUNTIME_DEPENDENCIES LIBRARIES "${LIBRARY}" DIRECTORIES "${_folder}"
     RESOLVED_DEPENDENCIES_VAR _loaded UNRESOLVED_DEPENDENCIES_VAR _unresolved)
if(_unresolved)
  # Not looked into; Qt's libraries are found where Debian puts them.
  message(STATUS "Not found (not looked into): ${_unresolved}")
endif()
set(_widgets ${_loaded})
list(FILTER _widgets INCLUDE REGEX "/libQt5Widgets\\.so")
get_filename_component(_name "${LIBRARY}" NAME)
if(EXPECT_WIDGETS)
  if(NOT _widgets)
    message(FATAL_ERROR "${_name} was expected to load Qt's widget library and does not")
  endif()
  message(STATUS "${_name} loads ${_widgets}")
  return()
endif()
if(_widgets)
  message(FATAL_ERROR "${_name} loads Qt's widget library: ${_widgets}")
endif()
message(STATUS "${_name} loads no widget library")

# Helpers shared by every folder of the build.

# The version resource of each binary becomes a function returning the project
# version, so every library can be asked what it was built as.
function(oriv_add_version_source target)
  string(MAKE_C_IDENTIFIER "${target}" _id)
  set(_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_version.cpp")
  file(CONFIGURE OUTPUT "${_file}" CONTENT
"// Generated from the project version.
extern \"C\" const char* ${_id}_Version() { return \"@PROJECT_VERSION@\"; }
" @ONLY)
  target_sources(${target} PRIVATE "${_file}")
endfunction()

# A deliverable library of the application; its folder is the include root
# below the repository root (#include <UIPlatform/...>).
function(oriv_add_library target type)
  add_library(${target} ${type})
  oriv_add_version_source(${target})
  target_include_directories(${target} PUBLIC "${PROJECT_SOURCE_DIR}")
endfunction()

# A library of the platform layer; headers are included as <Target/Header.h>.
function(oriv_add_platform_library target)
  add_library(${target} SHARED)
  target_include_directories(${target} PUBLIC "${CMAKE_CURRENT_SOURCE_DIR}/..")
endfunction()

# One GoogleTest executable per library under test. Tests live outside the
# application folder and load its libraries through their RPATH. PREFIX names
# the CTest entries ("<prefix>.<suite>"; the target's name without "_tests"
# unless given), so a library's suites can be split over two executables.
function(oriv_add_test_suite target)
  cmake_parse_arguments(ARG "" "PREFIX" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${target} ${ARG_SOURCES})
  target_link_libraries(${target} PRIVATE oriv_testmain ${ARG_LIBS})
  # The code under test loads these the way the program does.
  add_dependencies(${target} oriv_on_demand_libraries)
  if(ORIV_SANITIZE AND CMAKE_BUILD_TYPE STREQUAL "Debug")
    # The test sources build unoptimised: at -O1 the optimiser took most of
    # their compile time (expanded assertions); the code under test stays -O1.
    # The suites' own code keeps the address checks of heap, globals and stack
    # buffers but not the scope poisoning of every local nor UBSan: those
    # nearly doubled a batch's compile time and guard test code, not the code
    # under test, which keeps every check.
    target_compile_options(${target} PRIVATE -O0 -fno-sanitize=undefined -fno-sanitize-address-use-after-scope)
  endif()
  set_target_properties(${target} PROPERTIES
    RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/tests"
    INSTALL_RPATH "\$ORIGIN/../bin")
  set(_labels ${ARG_LABELS})
  if(NOT _labels)
    set(_labels unit)
  endif()
  # One CTest entry per suite, listed when ctest starts (OrivSuiteTests.cmake).
  string(REGEX REPLACE "_tests$" "" _prefix "${target}")
  if(ARG_PREFIX)
    set(_prefix "${ARG_PREFIX}")
  endif()
  set(_include "${CMAKE_CURRENT_BINARY_DIR}/${target}_suites.cmake")
  file(GENERATE OUTPUT "${_include}" CONTENT
"set(_oriv_exe \"$<TARGET_FILE:${target}>\")
set(_oriv_prefix \"${_prefix}\")
set(_oriv_labels \"${_labels}\")
include(\"${PROJECT_SOURCE_DIR}/cmake/OrivSuiteTests.cmake\")
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${_include}")
endfunction()

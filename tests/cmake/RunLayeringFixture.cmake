# Configures (and for some cases builds) the layering fixture in a fresh
# folder and checks that the layering check accepts or refuses it, naming the
# offender.
#   cmake -DCASE=<case> -DMODULE=<OrivLayering.cmake> -DFIXTURE=<folder> -DWORK=<folder> -DGENERATOR=<name> -P RunLayeringFixture.cmake
# CASE: clean | edited | link | includedir | include | uplink | upinclude | platformframework

file(REMOVE_RECURSE "${WORK}")
file(COPY "${FIXTURE}/" DESTINATION "${WORK}/src")
if(CASE STREQUAL "include")
  file(WRITE "${WORK}/src/Platform/Oriv_Good/Bad.cpp"
    "#include <Oriv_Base/Base.h>\n#include <UIPlatform/API/Widget.h>\n")
elseif(CASE STREQUAL "upinclude")
  file(WRITE "${WORK}/src/Framework/Core/Bad.cpp"
    "#include <Framework/Core/Document.h>\n#include \"../../Studio/Shell/Window.h\"\n")
elseif(CASE STREQUAL "platformframework")
  file(WRITE "${WORK}/src/Platform/Oriv_Good/Bad.cpp" "#include <Framework/Core/Document.h>\n")
endif()

execute_process(
  COMMAND "${CMAKE_COMMAND}" -S "${WORK}/src" -B "${WORK}/build" -G "${GENERATOR}"
          "-DORIV_LAYERING_MODULE=${MODULE}" "-DFIXTURE_CASE=${CASE}"
  RESULT_VARIABLE _configured OUTPUT_VARIABLE _out ERROR_VARIABLE _err)
set(_output "${_out}${_err}")

if(CASE STREQUAL "clean" OR CASE STREQUAL "edited")
  if(NOT _configured EQUAL 0)
    message(FATAL_ERROR "The clean fixture was refused:\n${_output}")
  endif()
  if(CASE STREQUAL "edited")
    # Edited after configuring: the build step's scan must see it.
    file(APPEND "${WORK}/src/Platform/Oriv_Good/Good.h" "#include \"../../UIPlatform/API/Widget.h\"\n")
  endif()
  execute_process(COMMAND "${CMAKE_COMMAND}" --build "${WORK}/build"
    RESULT_VARIABLE _built OUTPUT_VARIABLE _out ERROR_VARIABLE _err)
  set(_output "${_out}${_err}")
  if(CASE STREQUAL "clean")
    if(NOT _built EQUAL 0)
      message(FATAL_ERROR "The clean fixture did not build:\n${_output}")
    endif()
    return()
  endif()
  set(_refused _built)
  set(_expected "Platform/Oriv_Good/Good.h:8: includes ../../UIPlatform/API/Widget.h")
else()
  set(_refused _configured)
  if(CASE STREQUAL "link")
    set(_expected "Oriv_Base links Oriv_UIPlatform (UIPlatform/)"
                  "Oriv_Good links Oriv_UIPlatform (UIPlatform/) through Oriv_Base")
  elseif(CASE STREQUAL "includedir")
    set(_expected "Oriv_Good has the include directory ${WORK}/src/UIPlatform/API (UIPlatform/)")
  elseif(CASE STREQUAL "include")
    set(_expected "Platform/Oriv_Good/Bad.cpp:2: includes UIPlatform/API/Widget.h")
  elseif(CASE STREQUAL "uplink")
    set(_expected "Oriv_Framework links Oriv_Studio (Studio/)")
  elseif(CASE STREQUAL "upinclude")
    set(_expected "Framework/Core/Bad.cpp:2: includes ../../Studio/Shell/Window.h")
  elseif(CASE STREQUAL "platformframework")
    set(_expected "Platform/Oriv_Good/Bad.cpp:1: includes Framework/Core/Document.h")
  else()
    message(FATAL_ERROR "Unknown case ${CASE}")
  endif()
endif()

if(${_refused} EQUAL 0)
  message(FATAL_ERROR "Case ${CASE} was not refused:\n${_output}")
endif()
foreach(_line IN LISTS _expected)
  string(FIND "${_output}" "${_line}" _at)
  if(_at EQUAL -1)
    message(FATAL_ERROR "Case ${CASE}: \"${_line}\" is not in the output:\n${_output}")
  endif()
endforeach()

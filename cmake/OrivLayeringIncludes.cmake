# Which sources of a deliverable's folder include a header of a folder it must
# not use. An include is resolved as the compiler would find it in this tree:
# beside the including file when it is there ("../../Studio/X.h",
# "Sub/X.h"), else from the repository root, where every deliverable's
# include root is (<Studio/X.h>). Used by OrivLayering.cmake at configure time
# and run as a script at build time:
#   cmake -DORIV_SCAN_ROOT=<repository> -DORIV_SCAN_FOLDER=<folder> -DORIV_SCAN_FORBIDDEN=<a|b|...>
#         [-DORIV_SCAN_STAMP=<file>] -P OrivLayeringIncludes.cmake

set(ORIV_LAYERING_INCLUDES_SCRIPT "${CMAKE_CURRENT_LIST_FILE}")

function(oriv_scan_layering_includes root folder forbidden out)
  set(${out} "" PARENT_SCOPE)
  if(NOT forbidden)
    return()
  endif()
  list(JOIN forbidden "|" _alternatives)
  # Only lines that may name a forbidden folder are resolved.
  set(_pattern "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]*/)?(${_alternatives})/")
  file(GLOB_RECURSE _files "${root}/${folder}/*.h" "${root}/${folder}/*.hpp"
                           "${root}/${folder}/*.cpp" "${root}/${folder}/*.c")
  list(SORT _files)
  set(_found "")
  foreach(_file IN LISTS _files)
    # Only include lines are read as a list: code lines may hold ";" or "[".
    file(STRINGS "${_file}" _lines REGEX "${_pattern}")
    if(NOT _lines)
      continue()
    endif()
    file(READ "${_file}" _text)
    file(RELATIVE_PATH _rel "${root}" "${_file}")
    get_filename_component(_here "${_file}" DIRECTORY)
    foreach(_line IN LISTS _lines)
      string(REGEX REPLACE "^[^<\"]*[<\"]([^>\"]*)[>\"].*" "\\1" _header "${_line}")
      get_filename_component(_resolved "${_header}" ABSOLUTE BASE_DIR "${_here}")
      if(NOT EXISTS "${_resolved}")
        get_filename_component(_resolved "${_header}" ABSOLUTE BASE_DIR "${root}")
      endif()
      file(RELATIVE_PATH _target "${root}" "${_resolved}")
      string(REGEX REPLACE "/.*" "" _targetFolder "${_target}")
      # list(FIND), not IN_LIST: script mode runs without the project's policies.
      list(FIND forbidden "${_targetFolder}" _index)
      if(_index EQUAL -1)
        continue()
      endif()
      string(FIND "${_text}" "${_line}" _at)
      string(SUBSTRING "${_text}" 0 ${_at} _before)
      string(REGEX MATCHALL "\n" _breaks "${_before}")
      list(LENGTH _breaks _number)
      math(EXPR _number "${_number} + 1")
      list(APPEND _found "${_rel}:${_number}: includes ${_header}")
    endforeach()
  endforeach()
  set(${out} ${_found} PARENT_SCOPE)
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  if(NOT ORIV_SCAN_ROOT OR NOT ORIV_SCAN_FOLDER OR NOT ORIV_SCAN_FORBIDDEN)
    message(FATAL_ERROR "OrivLayeringIncludes.cmake: ORIV_SCAN_ROOT, ORIV_SCAN_FOLDER and ORIV_SCAN_FORBIDDEN are needed")
  endif()
  string(REPLACE "|" ";" _forbidden "${ORIV_SCAN_FORBIDDEN}")
  oriv_scan_layering_includes("${ORIV_SCAN_ROOT}" "${ORIV_SCAN_FOLDER}" "${_forbidden}" _problems)
  if(_problems)
    list(JOIN _problems "\n  " _text)
    message(FATAL_ERROR "${ORIV_SCAN_FOLDER}/ includes headers of a deliverable beside or above it:\n  ${_text}")
  endif()
  if(ORIV_SCAN_STAMP)
    file(TOUCH "${ORIV_SCAN_STAMP}")
  endif()
endif()

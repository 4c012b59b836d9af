# Feature class types are named once, in Platform/model/Oriv_Data/ClassTypes.h
# (ClassType_Road, ClassType_Intersection, ...). This script fails when a
# source writes one as a number where the code tests or declares a class type:
#   GetClassType(...) == 205, GetClassIDs(205), ClassType x = 205, ClassType(205),
#   std::vector<ClassType> x{205, ...}, for (ClassType t : {205, ...}),
#   type == 205 / t != 214 (numbers of three or four digits) and
#   `case 205:` with a number of the feature range.
# Usage:
#   cmake -DORIV_SCAN_ROOT=<dir> -DORIV_SCAN_FOLDERS=<a|b|...>
#         [-DORIV_SCAN_EXCEPT=<relative path|...>] -P OrivClassTypeNumbers.cmake

cmake_policy(VERSION 3.25)
include("${CMAKE_CURRENT_LIST_DIR}/OrivSourceLines.cmake")

if(NOT ORIV_SCAN_ROOT OR NOT ORIV_SCAN_FOLDERS)
  message(FATAL_ERROR "OrivClassTypeNumbers.cmake: ORIV_SCAN_ROOT and ORIV_SCAN_FOLDERS are needed")
endif()
string(REPLACE "|" ";" _folders "${ORIV_SCAN_FOLDERS}")
string(REPLACE "|" ";" _except "${ORIV_SCAN_EXCEPT}")
list(APPEND _except "Platform/model/Oriv_Data/ClassTypes.h")

set(_n "[0-9]")
set(_patterns
  "GetClassType\\([^()]*(\\([^()]*\\))?[^()]*\\)[ \t]*[!=<>]=?[ \t]*${_n}"
  "GetClassIDs\\([ \t]*${_n}"
  "ClassType[ \t]+[A-Za-z_][A-Za-z0-9_]*[ \t]*=[ \t]*[1-9]"
  "ClassType[ \t]+[A-Za-z_][A-Za-z0-9_]*[ \t]*\\([ \t]*${_n}"
  "ClassType\\([ \t]*[1-9]"
  "<ClassType>[^;]*{[ \t]*${_n}"
  "ClassType[ \t]+[A-Za-z_][A-Za-z0-9_]*[ \t]*:[ \t]*{[ \t]*${_n}"
  "(^|[^A-Za-z0-9_.>])(type|t|classType|classType\\(\\))[ \t]*(==|!=|<=|>=|<|>)[ \t]*${_n}${_n}${_n}"
  "case[ \t]+(10[1-5]|2[0-4]${_n}|200[1-4])[ \t]*:")

set(_problems "")
foreach(_folder IN LISTS _folders)
  file(GLOB_RECURSE _files RELATIVE "${ORIV_SCAN_ROOT}"
    "${ORIV_SCAN_ROOT}/${_folder}/*.h" "${ORIV_SCAN_ROOT}/${_folder}/*.cpp")
  foreach(_file IN LISTS _files)
    if(_file IN_LIST _except)
      continue()
    endif()
    oriv_source_lines("${ORIV_SCAN_ROOT}/${_file}" _lines)
    set(_lineNo 0)
    foreach(_line IN LISTS _lines)
      math(EXPR _lineNo "${_lineNo} + 1")
      # Comments say what they like.
      string(REGEX REPLACE "//.*$" "" _code "${_line}")
      foreach(_pattern IN LISTS _patterns)
        if(_code MATCHES "${_pattern}")
          string(STRIP "${_code}" _shown)
          string(REPLACE "<semicolon>" "" _shown "${_shown}")
          list(APPEND _problems "${_file}:${_lineNo}: ${_shown}")
          break()
        endif()
      endforeach()
    endforeach()
  endforeach()
endforeach()

if(_problems)
  list(LENGTH _problems _count)
  list(JOIN _problems "\n  " _text)
  message(FATAL_ERROR "${_count} class type(s) written as numbers; use the names of "
                      "Oriv_Data/ClassTypes.h:\n  ${_text}")
endif()
message(STATUS "No class type written as a number in ${ORIV_SCAN_FOLDERS}")

# The model, the document and the core-model API work without a window: the
# views and the window reach them through interfaces they install or
# implement. This script fails when one of the named sources includes a
# widget, dialog, cursor or tool header (Qt's widget classes, or one of ours
# whose file name says view, widget, dialog, cursor, main window, gizmo or
# tool) or names such a class. A pointer to the document view may be handed
# on (`KvonView*`): without the view's header nothing can be reached through it.
# Usage:
#   cmake -DORIV_SCAN_ROOT=<dir> -DORIV_SCAN_FILES=<glob|glob|...> -P OrivWidgetFreeSources.cmake
# (globs relative to the root, such as Framework/KvonDocument*.cpp)

cmake_policy(VERSION 3.25)
include("${CMAKE_CURRENT_LIST_DIR}/OrivSourceLines.cmake")

if(NOT ORIV_SCAN_ROOT OR NOT ORIV_SCAN_FILES)
  message(FATAL_ERROR "OrivWidgetFreeSources.cmake: ORIV_SCAN_ROOT and ORIV_SCAN_FILES are needed")
endif()
string(REPLACE "|" ";" _globs "${ORIV_SCAN_FILES}")

set(_qtWidgets "Q(Widget|Dialog|MessageBox|Cursor|Application|MainWindow|OpenGLWidget|ProgressDialog|FileDialog|Menu|Action|ToolTip|AbstractButton|PushButton|Label|LineEdit)")
set(_includePatterns
  "^[ \t]*#[ \t]*include[ \t]*[<\"](QtWidgets/|${_qtWidgets}[>\"])"
  "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]*/)?[A-Za-z0-9_]*(View|Tool|ToolBase|ToolManager)\\.h[>\"]"
  "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]*/)?[A-Za-z0-9_]*(Widget|Dialog|Dlg|Cursor|MainWindow|MessageBox|Gizmo)[A-Za-z0-9_]*\\.h[>\"]"
  "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]*/)?Tools/")
set(_classes "KvonView|BrivoView|BrivoViewBase|KvonMainWindow|ToolManager|NavToolBase|EditTool|OverrideCursor|ProgressDialogEx|setOverrideCursor|${_qtWidgets}")
# A class named anywhere but as a pointer type handed on (not in a cast or
# a template's arguments).
set(_usePatterns
  "(^|[^A-Za-z0-9_])(${_classes})([^A-Za-z0-9_*]|$)"
  "<[ \t]*(const[ \t]+)?(${_classes})[^A-Za-z0-9_]")

set(_files "")
foreach(_glob IN LISTS _globs)
  file(GLOB _found RELATIVE "${ORIV_SCAN_ROOT}" "${ORIV_SCAN_ROOT}/${_glob}")
  list(APPEND _files ${_found})
endforeach()
list(REMOVE_DUPLICATES _files)
if(NOT _files)
  message(FATAL_ERROR "OrivWidgetFreeSources.cmake: no source matches ${ORIV_SCAN_FILES}")
endif()

set(_problems "")
foreach(_file IN LISTS _files)
  oriv_source_lines("${ORIV_SCAN_ROOT}/${_file}" _lines)
  set(_lineNo 0)
  foreach(_line IN LISTS _lines)
    math(EXPR _lineNo "${_lineNo} + 1")
    # Comments and texts say what they like.
    string(REGEX REPLACE "//.*$" "" _code "${_line}")
    if(_code MATCHES "^[ \t]*#[ \t]*include")
      set(_patterns "${_includePatterns}")
    else()
      string(REGEX REPLACE "\"([^\"\\\\]|\\\\.)*\"" "\"\"" _code "${_code}")
      set(_patterns "${_usePatterns}")
    endif()
    set(_hit FALSE)
    foreach(_pattern IN LISTS _patterns)
      if(_code MATCHES "${_pattern}")
        set(_hit TRUE)
        break()
      endif()
    endforeach()
    if(_hit)
      string(STRIP "${_line}" _shown)
      string(REPLACE "<semicolon>" "" _shown "${_shown}")
      list(APPEND _problems "${_file}:${_lineNo}: ${_shown}")
    endif()
  endforeach()
endforeach()

if(_problems)
  list(LENGTH _problems _count)
  list(JOIN _problems "\n  " _text)
  message(FATAL_ERROR "${_count} line(s) reach into the UI; use an installed or implemented "
                      "interface (Framework/KvonViewBinding.h, Framework/KvonInstalledService.h):\n  ${_text}")
endif()
list(LENGTH _files _count)
message(STATUS "No widget, dialog, cursor or tool in ${_count} source(s)")

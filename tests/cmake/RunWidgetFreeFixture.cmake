# Writes one throw-away source into a fresh folder and checks that the scan
# for the UI in the model's sources (cmake/OrivWidgetFreeSources.cmake)
# accepts or refuses it, naming the file and line.
#   cmake -DCASE=<case> -DSCRIPT=<OrivWidgetFreeSources.cmake> -DWORK=<folder> -P RunWidgetFreeFixture.cmake

set(_accepted "")
if(CASE STREQUAL "clean")
  # The view handed on as a pointer, comments, texts and look-alike names pass.
  set(_line "void Doc::AttachView(KvonView* view) { bind(KvonViewBinding::Of(view), \"QMessageBox\", IsUseDialogsEnabled(), ToolTipProcessor()) } // KvonView::saveState()")
  set(_accepted TRUE)
elseif(CASE STREQUAL "viewheader")
  set(_line "#include <Framework/KvonView.h>")
elseif(CASE STREQUAL "localheader")
  set(_line "#include \"Widgets/BrivoView.h\"")
elseif(CASE STREQUAL "qtwidget")
  set(_line "#include <QMessageBox>")
elseif(CASE STREQUAL "toolheader")
  set(_line "#include <Framework/Tools/NavToolBase.h>")
elseif(CASE STREQUAL "staticcall")
  set(_line "    BrivoView::pauseAnimation();")
elseif(CASE STREQUAL "cursor")
  set(_line "    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));")
elseif(CASE STREQUAL "dialog")
  set(_line "    ProgressDialogEx progress(title, nullptr, true);")
elseif(CASE STREQUAL "cast")
  set(_line "    auto* nav = dynamic_cast<NavToolBase*>(tools->CurrentTool());")
else()
  message(FATAL_ERROR "Unknown case ${CASE}")
endif()

file(REMOVE_RECURSE "${WORK}")
file(WRITE "${WORK}/Framework/KvonThing.cpp" "// A file of one line.\n\n${_line}\n")
file(WRITE "${WORK}/Framework/Other.cpp" "#include <Framework/KvonView.h>\n")
execute_process(
  COMMAND "${CMAKE_COMMAND}" "-DORIV_SCAN_ROOT=${WORK}" "-DORIV_SCAN_FILES=Framework/KvonThing*.cpp|Platform/*.h"
          -P "${SCRIPT}"
  RESULT_VARIABLE _result OUTPUT_VARIABLE _out ERROR_VARIABLE _err)
set(_output "${_out}${_err}")

include("${CMAKE_CURRENT_LIST_DIR}/ScanFixtureVerdict.cmake")
oriv_scan_fixture_verdict("${_accepted}" "${_result}" "${_output}" "${_line}" "Framework/KvonThing.cpp:3:")

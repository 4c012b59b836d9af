# Writes one throw-away source into a fresh folder and checks that the class
# type scan (cmake/OrivClassTypeNumbers.cmake) accepts or refuses it, naming
# the file and line.
#   cmake -DCASE=<case> -DSCRIPT=<OrivClassTypeNumbers.cmake> -DWORK=<folder> -P RunClassTypeNumbersFixture.cmake

set(_accepted "")
if(CASE STREQUAL "clean")
  # Names, comments, other numbers and the unknown type pass.
  set(_line "if (db->GetClassType(id) == ClassType_Road && f(i) < 200) { ClassType t = ClassType(-1); } // 205")
  set(_accepted TRUE)
elseif(CASE STREQUAL "excepted")
  set(_line "constexpr ClassType kRoad = 205;")
  set(_accepted TRUE)
elseif(CASE STREQUAL "getclasstype")
  set(_line "if (!db || db->GetClassType(object.classID()) != 214) {")
elseif(CASE STREQUAL "getclassids")
  set(_line "for (ClassID c : db->GetClassIDs(205)) {")
elseif(CASE STREQUAL "constant")
  set(_line "constexpr ClassType kTmuRoadClassType = 205;")
elseif(CASE STREQUAL "cast")
  set(_line "EXPECT_TRUE(styles.chooseStyle(kvon::ClassType(205), QString()).isEmpty());")
elseif(CASE STREQUAL "list")
  set(_line "static const std::set<ClassType> s_undeletable{226, 231, 237};")
elseif(CASE STREQUAL "rangefor")
  set(_line "for (ClassType type : {216, 202, 201})")
elseif(CASE STREQUAL "compare")
  set(_line "return t == 2001 || t == 2004;")
elseif(CASE STREQUAL "case")
  set(_line "    case 205: return pick(\"Road\", \"Roads\");")
else()
  message(FATAL_ERROR "Unknown case ${CASE}")
endif()

file(REMOVE_RECURSE "${WORK}")
file(WRITE "${WORK}/Framework/Tools/Bad.cpp" "// A file of one line.\n\n${_line}\n")
set(_except "")
if(CASE STREQUAL "excepted")
  set(_except "-DORIV_SCAN_EXCEPT=Framework/Other.cpp|Framework/Tools/Bad.cpp")
endif()
execute_process(
  COMMAND "${CMAKE_COMMAND}" "-DORIV_SCAN_ROOT=${WORK}" "-DORIV_SCAN_FOLDERS=Platform|Framework" ${_except}
          -P "${SCRIPT}"
  RESULT_VARIABLE _result OUTPUT_VARIABLE _out ERROR_VARIABLE _err)
set(_output "${_out}${_err}")

include("${CMAKE_CURRENT_LIST_DIR}/ScanFixtureVerdict.cmake")
oriv_scan_fixture_verdict("${_accepted}" "${_result}" "${_output}" "${_line}" "Framework/Tools/Bad.cpp:3:")

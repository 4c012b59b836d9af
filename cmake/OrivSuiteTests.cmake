# Read by ctest, not by cmake: registers one test per GoogleTest suite of a
# test executable, so a suite's cases share one process (a process per case
# spent most of the run starting processes). Set before including:
#   _oriv_exe     the test executable
#   _oriv_prefix  the prefix of the test names ("<prefix>.<suite>")
#   _oriv_labels  the labels of its tests

set(_oriv_env "ASAN_OPTIONS=detect_leaks=0:abort_on_error=0;UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1")
# Suites that make the user's single-instance segment share it with the real
# program's end-to-end runs (tests/e2e): one of them at a time.
set(_oriv_instance_suites "Oriv_Studio.StudioAppTest")

if(NOT EXISTS "${_oriv_exe}")
  # Not built: one failing entry says so instead of silently running nothing.
  add_test("${_oriv_prefix}.NOT_BUILT" "${_oriv_exe}")
  set_tests_properties("${_oriv_prefix}.NOT_BUILT" PROPERTIES LABELS "${_oriv_labels}")
  return()
endif()

# The list is kept beside the executable until it is built again: every
# ctest run (the test command runs several) would otherwise start each
# executable once more just to list it.
set(_oriv_list_file "${_oriv_exe}.suites")
if(EXISTS "${_oriv_list_file}" AND NOT "${_oriv_exe}" IS_NEWER_THAN "${_oriv_list_file}")
  file(READ "${_oriv_list_file}" _oriv_list)
  set(_oriv_rc 0)
else()
  execute_process(COMMAND "${_oriv_exe}" --gtest_list_tests
    OUTPUT_VARIABLE _oriv_list RESULT_VARIABLE _oriv_rc ERROR_VARIABLE _oriv_err TIMEOUT 120)
  if(_oriv_rc EQUAL 0)
    # Written whole, then renamed: ctest runs side by side read it.
    string(RANDOM LENGTH 12 _oriv_tag)
    file(WRITE "${_oriv_list_file}.${_oriv_tag}" "${_oriv_list}")
    file(RENAME "${_oriv_list_file}.${_oriv_tag}" "${_oriv_list_file}")
  endif()
endif()
if(NOT _oriv_rc EQUAL 0)
  message(WARNING "Cannot list the tests of ${_oriv_exe}: ${_oriv_rc} ${_oriv_err}")
  add_test("${_oriv_prefix}.LIST_FAILED" "${_oriv_exe}" --gtest_list_tests)
  set_tests_properties("${_oriv_prefix}.LIST_FAILED" PROPERTIES LABELS "${_oriv_labels}")
  return()
endif()

string(REPLACE ";" "," _oriv_list "${_oriv_list}")
string(REPLACE "\n" ";" _oriv_lines "${_oriv_list}")
foreach(_oriv_line IN LISTS _oriv_lines)
  # Suite lines start in the first column and end the suite's name with ".".
  if(_oriv_line MATCHES "^([A-Za-z_][A-Za-z0-9_/]*)\\.( |$)")
    set(_oriv_suite "${CMAKE_MATCH_1}")
    set(_oriv_name "${_oriv_prefix}.${_oriv_suite}")
    add_test("${_oriv_name}" "${_oriv_exe}" "--gtest_filter=${_oriv_suite}.*")
    set_tests_properties("${_oriv_name}" PROPERTIES
      LABELS "${_oriv_labels}" TIMEOUT 900 ENVIRONMENT "${_oriv_env}")
    list(FIND _oriv_instance_suites "${_oriv_name}" _oriv_instance_at)
    if(NOT _oriv_instance_at EQUAL -1)
      set_tests_properties("${_oriv_name}" PROPERTIES RESOURCE_LOCK oriv_instance_segment)
    endif()
  endif()
endforeach()

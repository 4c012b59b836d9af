# A tiny shared library for the DynamicLib tests. It lands beside the test
# programs, not in the application folder, so nothing takes it for a plug-in.
# The source is C so that the test suite's *.cpp glob leaves it alone.
add_library(oriv_test_dynamiclib MODULE "${CMAKE_CURRENT_LIST_DIR}/TestModule.c")
set_target_properties(oriv_test_dynamiclib PROPERTIES
  PREFIX ""
  LIBRARY_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/tests/testlibs")
add_dependencies(Oriv_Platform_tests oriv_test_dynamiclib)
target_compile_definitions(Oriv_Platform_tests PRIVATE
  "ORIV_TEST_DYNAMIC_LIB=\"$<TARGET_FILE:oriv_test_dynamiclib>\"")

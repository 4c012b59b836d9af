# A tiny shared library for the DynamicLib tests. It lands beside the test
# programs, not in the application folder, so nothing takes it for a plug-in.
# The source is C so that the test suite's *.cpp glob leaves it alone.
add_library(oriv_test_dynamiclib MODULE "${CMAKE_CURRENT_LIST_DIR}/TestModule.c")
# Its twin calls a function that nothing defines.
add_library(oriv_test_dynamiclib_unbound MODULE "${CMAKE_CURRENT_LIST_DIR}/TestModuleUnbound.c")
foreach(_module oriv_test_dynamiclib oriv_test_dynamiclib_unbound)
  set_target_properties(${_module} PROPERTIES
    PREFIX ""
    LIBRARY_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/tests/testlibs")
endforeach()
add_dependencies(Oriv_Platform_tests oriv_test_dynamiclib oriv_test_dynamiclib_unbound)
target_compile_definitions(Oriv_Platform_tests PRIVATE
  "ORIV_TEST_DYNAMIC_LIB=\"$<TARGET_FILE:oriv_test_dynamiclib>\""
  "ORIV_TEST_DYNAMIC_LIB_UNBOUND=\"$<TARGET_FILE:oriv_test_dynamiclib_unbound>\"")

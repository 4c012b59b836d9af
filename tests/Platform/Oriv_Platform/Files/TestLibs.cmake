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
# Where a module's lookups look first: a library the program loads for all
# and a module's own dependency define the same function; two modules ask it.
add_library(oriv_test_scope_global MODULE "${CMAKE_CURRENT_LIST_DIR}/TestScopeWhich.c")
target_compile_definitions(oriv_test_scope_global PRIVATE ORIV_TEST_SCOPE_WHICH=1)
add_library(oriv_test_scope_own SHARED "${CMAKE_CURRENT_LIST_DIR}/TestScopeWhich.c")
target_compile_definitions(oriv_test_scope_own PRIVATE ORIV_TEST_SCOPE_WHICH=2)
add_library(oriv_test_scope_first MODULE "${CMAKE_CURRENT_LIST_DIR}/TestScopeAsk.c")
add_library(oriv_test_scope_second MODULE "${CMAKE_CURRENT_LIST_DIR}/TestScopeAsk.c")
foreach(_module oriv_test_scope_first oriv_test_scope_second)
  target_link_libraries(${_module} PRIVATE oriv_test_scope_own)
endforeach()
foreach(_module oriv_test_scope_global oriv_test_scope_own oriv_test_scope_first oriv_test_scope_second)
  set_target_properties(${_module} PROPERTIES
    PREFIX ""
    LIBRARY_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/tests/testlibs"
    BUILD_RPATH "$ORIGIN")
endforeach()
add_dependencies(Oriv_Platform_tests oriv_test_dynamiclib oriv_test_dynamiclib_unbound
  oriv_test_scope_global oriv_test_scope_first oriv_test_scope_second)
target_compile_definitions(Oriv_Platform_tests PRIVATE
  "ORIV_TEST_DYNAMIC_LIB=\"$<TARGET_FILE:oriv_test_dynamiclib>\""
  "ORIV_TEST_DYNAMIC_LIB_UNBOUND=\"$<TARGET_FILE:oriv_test_dynamiclib_unbound>\""
  "ORIV_TEST_SCOPE_GLOBAL=\"$<TARGET_FILE:oriv_test_scope_global>\""
  "ORIV_TEST_SCOPE_FIRST=\"$<TARGET_FILE:oriv_test_scope_first>\""
  "ORIV_TEST_SCOPE_SECOND=\"$<TARGET_FILE:oriv_test_scope_second>\"")

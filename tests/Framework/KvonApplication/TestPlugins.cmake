# Plug-in libraries and a translation file for the application-object tests.
# They are built beside the test programs, never into the application folder
# (which would make the real program load them); the tests copy them into
# application folders of their own.

set(_kapp_out "${CMAKE_BINARY_DIR}/tests/kvonapplication")
foreach(_kapp_plugin KappGoodPlugin KappNoEntryPlugin)
  add_library(${_kapp_plugin} MODULE "${CMAKE_CURRENT_LIST_DIR}/plugins/${_kapp_plugin}.c")
  set_target_properties(${_kapp_plugin} PROPERTIES
    PREFIX "" SUFFIX ".orivplugin.so"
    C_VISIBILITY_PRESET hidden
    LIBRARY_OUTPUT_DIRECTORY "${_kapp_out}")
  add_dependencies(Oriv_Framework_tests ${_kapp_plugin})
endforeach()

qt5_add_translation(_kapp_qm "${CMAKE_CURRENT_LIST_DIR}/data/kapp_de.ts")
add_custom_target(KappTestTranslations DEPENDS ${_kapp_qm})
add_dependencies(Oriv_Framework_tests KappTestTranslations)

# The test application implements the script operations of the application.
target_link_libraries(Oriv_Framework_tests PRIVATE Qt5::Script)
target_compile_definitions(Oriv_Framework_tests PRIVATE
  KAPP_GOOD_PLUGIN="$<TARGET_FILE:KappGoodPlugin>"
  KAPP_NOENTRY_PLUGIN="$<TARGET_FILE:KappNoEntryPlugin>"
  KAPP_DE_QM="${_kapp_qm}")

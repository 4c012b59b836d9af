# The lines of a source as a CMake list, one item a line, for the source scans
# (OrivClassTypeNumbers.cmake, OrivWidgetFreeSources.cmake). Semicolons and
# brackets, which would split or join items, stand as "<semicolon>",
# "<bracket" and "bracket>"; a blank ahead of each line break keeps empty
# lines as items, so an item's place is its line number.
function(oriv_source_lines path out)
  file(READ "${path}" _text)
  string(REPLACE ";" "<semicolon>" _text "${_text}")
  string(REPLACE "[" "<bracket" _text "${_text}")
  string(REPLACE "]" "bracket>" _text "${_text}")
  string(REPLACE "\n" " ;" _lines "${_text}")
  set(${out} "${_lines}" PARENT_SCOPE)
endfunction()

# The verdict on one throw-away source given to a source scan (the class type
# scan, the scan for the UI in the model's sources): an accepted case must
# pass, any other must fail and name the source's line.
#   oriv_scan_fixture_verdict(<accepted> <result> <output> <line shown> <file:line expected>)
function(oriv_scan_fixture_verdict accepted result output line where)
  if(accepted)
    if(NOT result EQUAL 0)
      message(FATAL_ERROR "The ${CASE} source was refused:\n${output}")
    endif()
    return()
  endif()
  if(result EQUAL 0)
    message(FATAL_ERROR "The ${CASE} source was accepted:\n${line}")
  endif()
  string(FIND "${output}" "${where}" _at)
  if(_at EQUAL -1)
    message(FATAL_ERROR "The ${CASE} source was refused without naming its line:\n${output}")
  endif()
endfunction()

# exported_symbols(<nm> <library> <variable> [DEMANGLE]): the lines nm -D
# gives for the symbols the library defines, one list entry a line, into
# <variable>; a failing nm fails the script.
function(exported_symbols nm library variable)
  cmake_parse_arguments(E "DEMANGLE" "" "" ${ARGN})
  set(demangle)
  if(E_DEMANGLE)
    set(demangle -C)
  endif()
  execute_process(COMMAND ${nm} -D ${demangle} --defined-only ${library}
    OUTPUT_VARIABLE listing RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${nm} -D ${library} failed (${status})")
  endif()
  string(REPLACE ";" "\\;" listing "${listing}")
  string(REPLACE "\n" ";" lines "${listing}")
  set(${variable} ${lines} PARENT_SCOPE)
endfunction()

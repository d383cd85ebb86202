# Fails when LIBRARY exports (nm -D, the defined ones, demangled) a symbol
# of the platform's tests: the registry's failure hook or anything of
# plat::testing.
execute_process(COMMAND ${NM} -D -C --defined-only ${LIBRARY} OUTPUT_VARIABLE listing RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${NM} -D ${LIBRARY} failed (${status})")
endif()
string(REPLACE "\n" ";" lines "${listing}")
set(seams)
foreach(line IN LISTS lines)
  if(line MATCHES "failNextWrite|cancelWriteFailure|plat::testing::")
    list(APPEND seams "${line}")
  endif()
endforeach()
if(seams)
  list(JOIN seams "\n  " shown)
  message(FATAL_ERROR "${LIBRARY} exports what only the tests may use:\n  ${shown}")
endif()

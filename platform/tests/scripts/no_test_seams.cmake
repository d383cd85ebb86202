# Fails when LIBRARY exports (nm -D, the defined ones, demangled) a symbol
# of the platform's tests: the registry's failure hook or anything of
# plat::testing.
include(${CMAKE_CURRENT_LIST_DIR}/../../../cmake/exported_symbols.cmake)
exported_symbols(${NM} ${LIBRARY} lines DEMANGLE)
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

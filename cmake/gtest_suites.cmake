# Run by ctest (included from a test program's include file): adds one test
# per GoogleTest suite of the program, named <program>.<suite> and running
# --gtest_filter=<suite>.*, and lists their names in <program>_TESTS for the
# include files that set their properties. The suites are listed again only
# when the program or this script is newer than the list kept in SUITE_FILE.
# Set by the caller: PROGRAM (its path), NAME (the target), WORKDIR,
# SUITE_FILE.

if(NOT EXISTS "${PROGRAM}")
  add_test(${NAME}_NOT_BUILT ${NAME}_NOT_BUILT)
  return()
endif()

if(NOT EXISTS "${SUITE_FILE}" OR NOT "${SUITE_FILE}" IS_NEWER_THAN "${PROGRAM}" OR
   NOT "${SUITE_FILE}" IS_NEWER_THAN "${CMAKE_CURRENT_LIST_FILE}")
  # A sanitized program on a busy machine lists its tests slowly.
  execute_process(COMMAND "${PROGRAM}" --gtest_list_tests
    WORKING_DIRECTORY "${WORKDIR}"
    TIMEOUT 60
    OUTPUT_VARIABLE listing
    RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${PROGRAM} --gtest_list_tests failed (${status}):\n${listing}")
  endif()
  # A suite's line stands at the start and ends in "." (a typed suite's with
  # a comment after it); its tests follow, indented.
  string(REPLACE ";" "\\;" listing "${listing}")
  string(REPLACE "\n" ";" lines "${listing}")
  set(suites)
  foreach(line IN LISTS lines)
    if(line MATCHES "^([^ ]+)\\.(  #.*)?$")
      list(APPEND suites "${CMAKE_MATCH_1}")
    endif()
  endforeach()
  list(REMOVE_DUPLICATES suites)
  set(script "set(${NAME}_TESTS)\n")
  foreach(suite IN LISTS suites)
    string(APPEND script
      "add_test([==[${NAME}.${suite}]==] [==[${PROGRAM}]==] [==[--gtest_filter=${suite}.*]==])\n"
      "set_tests_properties([==[${NAME}.${suite}]==] PROPERTIES WORKING_DIRECTORY [==[${WORKDIR}]==])\n"
      "list(APPEND ${NAME}_TESTS [==[${NAME}.${suite}]==])\n")
  endforeach()
  file(WRITE "${SUITE_FILE}" "${script}")
endif()
include("${SUITE_FILE}")

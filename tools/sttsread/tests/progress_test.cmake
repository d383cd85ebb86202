# A long text read with standard error on a terminal shows its progress on
# one line, rewritten a few times a second at most, not once a sentence.
# Called with -DSTTSREAD=<program> -DSESSION=<session file> -DWORK=<folder>.
include(${CMAKE_CURRENT_LIST_DIR}/helpers.cmake)

find_program(SCRIPT script)
if(NOT SCRIPT)
  message(STATUS "no script(1): the terminal is not tried")
  return()
endif()
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(sentences 2000)
string(REPEAT "Uno. " ${sentences} text)
file(WRITE ${WORK}/long.txt "${text}")
string(TIMESTAMP started "%s" UTC)
run(${SCRIPT} -qec "${STTSREAD} --session ${SESSION} --voice fixvox --file ${WORK}/long.txt" /dev/null)
string(TIMESTAMP ended "%s" UTC)
expect_status("a long text on a terminal" 0)
expect_match("a long text on a terminal" "${RUN_OUT}" "sttsread: ${sentences} sentences, [0-9]+ s of audio")
string(REGEX MATCHALL "\rsttsread: [0-9]+ sentences" rewrites "${RUN_OUT}")
list(LENGTH rewrites count)
# Four a second at most, with a second's slack for the clock's steps, the
# first line and the last.
math(EXPR bound "4 * (${ended} - ${started} + 1) + 2")
if(count GREATER bound)
  fail("the progress line was written ${count} times in ${started}..${ended} s, more than ${bound}")
endif()

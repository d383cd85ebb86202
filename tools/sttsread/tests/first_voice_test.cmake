# Reads a text without --voice: the session's first voice in --voices order
# reads it, and sttsread names that voice on standard error.
# Called with -DSTTSREAD=<program> -DSESSION=<session file> -DWORK=<folder>.
include(${CMAKE_CURRENT_LIST_DIR}/helpers.cmake)

run(${STTSREAD} --session ${SESSION} --voices)
expect_status("--voices" 0)
string(REGEX MATCH "^[^ ]+" first "${RUN_OUT}")
run(${STTSREAD} --session ${SESSION} --text "Hola." --events)
expect_status("--text without --voice" 0)
expect_match("--text without --voice" "${RUN_ERR}" "^sttsread: reading with the voice ${first}, the session's first")
expect_match("--text without --voice" "${RUN_OUT}" "end of speech\ntotal: [1-9][0-9]* bytes, [1-9][0-9]* ms\n$")

# A session whose first voice cannot speak at the default 16000 Hz linear:
# the first voice that can reads instead.
if(NOT EXISTS "${LISTENING}")
  message(STATUS "no listening session ${LISTENING}: the choice by rate is not tried")
  return()
endif()
run(${STTSREAD} --session ${LISTENING} --voices)
expect_status("--voices of the listening session" 0)
if(RUN_OUT MATCHES "^[^\n]*16000 Hz linear")
  message(STATUS "the listening session's first voice speaks at 16000 Hz: the choice by rate is not tried")
  return()
endif()
string(REGEX MATCH "\n([^ \n]+) [^\n]*16000 Hz linear" line "${RUN_OUT}")
set(speaker "${CMAKE_MATCH_1}")
if(NOT speaker)
  fail("no voice of the listening session speaks at 16000 Hz linear")
endif()
file(MAKE_DIRECTORY ${WORK})
run(${STTSREAD} --session ${LISTENING} --text "Hola." --out ${WORK}/hola.wav)
expect_status("--text without --voice on the listening session" 0)
expect_match("--text without --voice on the listening session" "${RUN_ERR}"
             "^sttsread: reading with the voice ${speaker}, the session's first for 16000 Hz, coding l")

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

# A failed reading leaves the sound file that was there untouched: a good
# reading writes keep.wav, then a reading that fails (ARGS) into the same name
# must leave it byte for byte, and no temporary file beside it.
# Called with -DSTTSREAD=<program> -DSESSION=<session file> -DWORK=<folder>
# -DARGS=<the failing reading's options, separated by |> and optionally
# -DWRAP=<a command that runs the failing sttsread, separated by |>.
include(${CMAKE_CURRENT_LIST_DIR}/helpers.cmake)

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(keep ${WORK}/keep.wav)
run(${STTSREAD} --session ${SESSION} --voice fixvox --text "Hola, buenos dias." --out ${keep})
expect_status("the good reading" 0)
read_wav(${keep})
file(SHA256 ${keep} before)

string(REPLACE "|" ";" args "${ARGS}")
string(REPLACE "|" ";" wrap "${WRAP}")
run(${wrap} ${STTSREAD} --session ${SESSION} --voice fixvox ${args} --out ${keep})
expect_status("sttsread ${ARGS}" 1)
file(SHA256 ${keep} after)
if(NOT before STREQUAL after)
  fail("sttsread ${ARGS} changed ${keep}")
endif()
file(GLOB left ${WORK}/.keep*)
if(left)
  fail("sttsread ${ARGS} left ${left}")
endif()

# Plays a text with the test voice fixvox on the null sound device after
# writing it into a WAV file, as `sttsread --out FILE --play` does: two reads,
# each ending with its own end of speech and total, the same audio both
# times, the played one lasting at least as long as its audio.
# Called with -DSTTSREAD=<program> -DSESSION=<session file> -DWORK=<folder>.

function(fail what)
  message(FATAL_ERROR "${what}\nout: ${out}\nerr: ${err}")
endfunction()

file(MAKE_DIRECTORY ${WORK})
set(wav ${WORK}/out.wav)
file(REMOVE ${wav})
set(ENV{STTS_WAVEOUT} null)
string(TIMESTAMP started "%s" UTC)
execute_process(COMMAND ${STTSREAD} --session ${SESSION} --voice fixvox --out ${wav} --play --events
                        --text "Hola, buenos dias. El tren sale a las ocho."
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
string(TIMESTAMP ended "%s" UTC)
if(NOT status EQUAL 0)
  fail("sttsread --out --play: exit status ${status}")
endif()
if(NOT EXISTS ${wav})
  fail("no sound file")
endif()
string(REGEX MATCHALL "end of speech\ntotal: [0-9]+ bytes, [0-9]+ ms\n" reads "${out}")
list(LENGTH reads count)
if(NOT count EQUAL 2)
  fail("${count} reads ended with their total, not 2")
endif()
list(GET reads 0 written)
list(GET reads 1 played)
if(NOT written STREQUAL played)
  fail("the played audio differs from the written one: ${written} ${played}")
endif()
string(REGEX REPLACE ".* ([0-9]+) ms\n" "\\1" ms "${played}")
math(EXPR seconds "${ms} / 1000")
math(EXPR took "${ended} - ${started} + 1")
if(took LESS seconds)
  fail("${ms} ms of audio played in less than ${took} s")
endif()

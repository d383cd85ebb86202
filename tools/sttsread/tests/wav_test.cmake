# Speaks a text with the test voice fixvox into a WAV file as a user does and
# checks the file against what sttsread printed: the RIFF size, the format
# chunk of the rate and coding asked for, and the data chunk holding exactly
# the bytes of the data events.
# Called with -DSTTSREAD=<program> -DSESSION=<session file> -DWORK=<folder>
# and optionally -DRATE=<Hz> -DCODING=<l|a|u> (default 16000 and l).
include(${CMAKE_CURRENT_LIST_DIR}/helpers.cmake)

if(NOT RATE)
  set(RATE 16000)
endif()
if(NOT CODING)
  set(CODING l)
endif()

file(MAKE_DIRECTORY ${WORK})
set(wav ${WORK}/out.wav)
file(REMOVE ${wav})
run(${STTSREAD} --session ${SESSION} --voice fixvox --rate ${RATE} --coding ${CODING} --out ${wav} --events
    --text "Hola, buenos dias. El tren sale a las ocho.")
expect_status("sttsread --out" 0)
expect_match("sttsread --out printed no data events" "${RUN_OUT}" "data: [0-9]+ bytes, [0-9]+ ms\n")
if(NOT RUN_OUT MATCHES "end of speech\ntotal: ([0-9]+) bytes, ([0-9]+) ms\n$")
  fail("sttsread --out printed no total after the end of speech")
endif()
set(printed ${CMAKE_MATCH_1})
set(total 0)
string(REGEX MATCHALL "data: [0-9]+ bytes" blocks "${RUN_OUT}")
foreach(block ${blocks})
  string(REGEX REPLACE "data: ([0-9]+) bytes" "\\1" bytes "${block}")
  math(EXPR total "${total} + ${bytes}")
endforeach()
if(NOT total EQUAL printed OR total EQUAL 0)
  fail("the data events add up to ${total} bytes, the total says ${printed}")
endif()

read_wav(${wav})
if(CODING STREQUAL "l")
  math(EXPR perSecond "${RATE} * 2")
  set(expected "1;1;${RATE};${perSecond};2;16")
elseif(CODING STREQUAL "a")
  set(expected "6;1;${RATE};${RATE};1;8")
else()
  set(expected "7;1;${RATE};${RATE};1;8")
endif()
if(NOT WAV_FORMAT STREQUAL expected)
  fail("fmt chunk (tag, channels, rate, bytes a second, block align, bits): ${WAV_FORMAT}, not ${expected}")
endif()
if(NOT WAV_DATA EQUAL total)
  fail("data chunk of ${WAV_DATA} bytes, the data events carried ${total}")
endif()

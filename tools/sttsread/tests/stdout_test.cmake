# --out - writes the speech on standard output as a WAV stream: the header a
# stream has (RIFF and data sizes 0xFFFFFFFF), then every sample the events
# counted; the events go to standard error.
# Called with -DSTTSREAD=<program> -DSESSION=<session file> -DWORK=<folder>
# and -DCODING=<coding> (its format tag and bits per sample: -DTAG, -DBITS).
include(${CMAKE_CURRENT_LIST_DIR}/helpers.cmake)

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
execute_process(COMMAND ${STTSREAD} --session ${SESSION} --voice fixvox --rate 16000 --coding ${CODING} --events
                        --text "Hola mundo." --out -
                WORKING_DIRECTORY ${WORK} RESULT_VARIABLE RUN_STATUS OUTPUT_FILE ${WORK}/speech.wav
                ERROR_VARIABLE RUN_ERR)
expect_status("--out -" 0)
if(EXISTS ${WORK}/-)
  fail("--out - wrote a file named -")
endif()
expect_match("--out - --events" "${RUN_ERR}" "end of speech\ntotal: ([0-9]+) bytes")
string(REGEX MATCH "total: ([0-9]+) bytes" total "${RUN_ERR}")
set(bytes ${CMAKE_MATCH_1})
if(bytes EQUAL 0)
  fail("--out - spoke nothing")
endif()
file(SIZE ${WORK}/speech.wav size)
math(EXPR expected "46 + ${bytes}")
if(NOT size EQUAL expected)
  fail("--out -: ${size} bytes on standard output, not a 46-byte header and ${bytes} bytes of samples")
endif()
file(READ ${WORK}/speech.wav hex LIMIT 46 HEX)
set(RUN_OUT "${hex}")
foreach(field "0:RIFF:52494646" "4:size:ffffffff" "8:form:57415645666d7420" "36:extra:0000"
              "38:data:64617461" "42:data size:ffffffff")
  string(REPLACE ":" ";" field "${field}")
  list(GET field 0 at)
  list(GET field 1 what)
  list(GET field 2 wanted)
  string(LENGTH "${wanted}" digits)
  math(EXPR length "${digits} / 2")
  text_at("${hex}" ${at} ${length} found)
  if(NOT found STREQUAL wanted)
    fail("--out -: ${what} at byte ${at} is ${found}, not ${wanted}")
  endif()
endforeach()
foreach(field "20:2:${TAG}" "22:2:1" "24:4:16000" "34:2:${BITS}")
  string(REPLACE ":" ";" field "${field}")
  list(GET field 0 at)
  list(GET field 1 length)
  list(GET field 2 wanted)
  number_at("${hex}" ${at} ${length} found)
  if(NOT found EQUAL wanted)
    fail("--out -: ${found} at byte ${at}, not ${wanted}")
  endif()
endforeach()

# Standard output cannot carry both the speech and a tap.
run(${STTSREAD} --session ${SESSION} --voice fixvox --text "Hola." --out - --tap FON)
expect_status("--out - --tap FON" 2)
expect_match("--out - --tap FON" "${RUN_ERR}" "--out - and --tap both write on standard output")

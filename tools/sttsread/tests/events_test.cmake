# Reads an SSML document with a bookmark into a WAV file, once quietly and
# once with --events: quietly nothing is printed; with --events each event
# shows its content (the text, each word with its phonemes, the phonemes of
# a phrase, the bookmark's name, each audio block's bytes and milliseconds),
# never a raw pointer value.
# Called with -DSTTSREAD=<program> -DSESSION=<session file> -DWORK=<folder>
# -DTESTDATA=<folder of the fixtures>.
include(${CMAKE_CURRENT_LIST_DIR}/helpers.cmake)

file(MAKE_DIRECTORY ${WORK})
set(wav ${WORK}/out.wav)
file(REMOVE ${wav})
run(${STTSREAD} --session ${SESSION} --voice fixvox --file ${TESTDATA}/speak-bom.xml --out ${wav})
expect_status("quiet reading" 0)
if(NOT RUN_OUT STREQUAL "" OR NOT RUN_ERR STREQUAL "")
  fail("a quiet reading printed something")
endif()
read_wav(${wav})
if(WAV_DATA EQUAL 0)
  fail("a quiet reading wrote no speech")
endif()

run(${STTSREAD} --session ${SESSION} --voice fixvox --file ${TESTDATA}/speak-bom.xml --out ${wav} --events)
expect_status("--events" 0)
foreach(line "text: [^\n]*Hola [^\n]*mundo\\." "word: hóla = [^\n]+" "word: múndo = [^\n]+" "phonemes: [^\n]+ \\([1-9][0-9]* ms\\)"
             "bookmark: uno" "sentence" "data: [1-9][0-9]* bytes, [1-9][0-9]* ms" "end of speech"
             "total: [1-9][0-9]* bytes, [1-9][0-9]* ms")
  expect_match("--events" "${RUN_OUT}" "(^|\n)${line}\n")
endforeach()
expect_no_match("--events" "${RUN_OUT}" "[0-9]{10}")

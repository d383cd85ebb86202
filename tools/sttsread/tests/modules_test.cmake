# A text taken through the pipeline a part at a time, as a user does: the
# FON tap of a reading that ends at FON is the input of a reading from CAT to
# SIG, whose CAT tap is the input of a reading from SIG to ACU into a WAV
# file; the CAT tap equals the one of a whole reading.
# Called with -DSTTSREAD=<program> -DSESSION=<session file> -DWORK=<folder>.
include(${CMAKE_CURRENT_LIST_DIR}/helpers.cmake)

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(text "Me llamo Pablo.")  # one phrase: the FON reader takes a file as one
set(reader ${STTSREAD} --session ${SESSION} --voice fixvox)

run(${reader} --modules TOP,FON --tap fon --text ${text})
expect_status("sttsread --modules TOP,FON --tap FON" 0)
expect_match("the FON tap" "${RUN_OUT}" "^[^\t\n]+\t *[0-9]+\t *[0-9]+\t")
file(WRITE ${WORK}/hola.fon "${RUN_OUT}")

run(${reader} --modules CAT,SIG --tap CAT --file ${WORK}/hola.fon)
expect_status("sttsread --modules CAT,SIG --file hola.fon" 0)
expect_match("the CAT tap" "${RUN_OUT}" "^BEGIN\n")
file(WRITE ${WORK}/hola.cat "${RUN_OUT}")
set(from_file "${RUN_OUT}")

run(${reader} --modules TOP,CAT --tap CAT --text ${text})
expect_status("sttsread --modules TOP,CAT --tap CAT" 0)
if(NOT RUN_OUT STREQUAL from_file)
  fail("the CAT tap of the FON file differs from the CAT tap of the text")
endif()

run(${reader} --modules SIG,ACU --file ${WORK}/hola.cat --out ${WORK}/hola.wav --events)
expect_status("sttsread --modules SIG,ACU --file hola.cat" 0)
expect_match("sttsread --modules SIG,ACU" "${RUN_OUT}" "data: [0-9]+ bytes, [0-9]+ ms\n(.*\n)?end of speech\n")
file(SIZE ${WORK}/hola.wav size)
if(size LESS 1000)
  fail("hola.wav holds ${size} bytes")
endif()

# LES reads nothing: the reading ends at once, without error.
run(${reader} --modules LES,FON --tap FON --file ${WORK}/hola.fon)
expect_status("sttsread --modules LES,FON" 0)
if(NOT RUN_OUT STREQUAL "")
  fail("LES as first module wrote ${RUN_OUT}")
endif()

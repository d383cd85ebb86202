# Reads into numbered names (a run of "%" in --out's name), WAV and ASF,
# with a numbered file already there: sttsread names each file it wrote, on
# standard error, and none that was there before.
# Called with -DSTTSREAD=<program> -DSESSION=<session file> -DWORK=<folder>.
include(${CMAKE_CURRENT_LIST_DIR}/helpers.cmake)

foreach(ending wav asf)
  file(REMOVE_RECURSE ${WORK})
  file(MAKE_DIRECTORY ${WORK})
  # Number 1 is taken: the reading goes on with number 2.
  file(WRITE ${WORK}/num01.${ending} "there before")
  run(${STTSREAD} --session ${SESSION} --voice fixvox --text "Hola mundo." --out ${WORK}/num%%.${ending})
  expect_status("--out num%%.${ending}" 0)
  expect_match("--out num%%.${ending}" "${RUN_ERR}" "(^|\n)sttsread: wrote ${WORK}/num02\\.${ending}\n")
  expect_no_match("--out num%%.${ending}" "${RUN_ERR}" "num01")
  if(NOT EXISTS ${WORK}/num02.${ending})
    fail("--out num%%.${ending}: num02.${ending} named but not written")
  endif()
  file(READ ${WORK}/num01.${ending} before)
  if(NOT before STREQUAL "there before")
    fail("--out num%%.${ending}: num01.${ending} was written over")
  endif()
endforeach()

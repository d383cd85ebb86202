# A voice named without --rate that does not speak at 16000 Hz reads at the
# first rate it offers, and sttsread names that rate.
# Called with -DSTTSREAD=<program> -DWORK=<folder> -DLISTENING=<the listening
# session, whose voices have rates of their own>.
include(${CMAKE_CURRENT_LIST_DIR}/helpers.cmake)

if(NOT EXISTS "${LISTENING}")
  message(STATUS "no listening session ${LISTENING}: the voice's own rate is not tried")
  return()
endif()
file(MAKE_DIRECTORY ${WORK})
run(${STTSREAD} --session ${LISTENING} --voices)
expect_status("--voices of the listening session" 0)
# A line per voice (its rates are separated by ";", which a list cannot hold).
string(REPLACE ";" "," voices "${RUN_OUT}")
string(REGEX MATCHALL "[^\n]+" lines "${voices}")
set(single)
foreach(line ${lines})
  if(line MATCHES "^([^ ]+) .* ([0-9]+) Hz linear" AND NOT line MATCHES "Hz.*Hz")
    set(single "${CMAKE_MATCH_1}")
    set(rate "${CMAKE_MATCH_2}")
    break()
  endif()
endforeach()
if(NOT single)
  message(STATUS "every voice of the listening session speaks at 16000 Hz: the voice's own rate is not tried")
  return()
endif()
run(${STTSREAD} --session ${LISTENING} --voice ${single} --text "Hola." --out ${WORK}/own-rate.wav)
expect_status("--voice ${single} without --rate" 0)
expect_match("--voice ${single} without --rate" "${RUN_ERR}"
             "^sttsread: reading at ${rate} Hz, the first rate ${single} offers in coding l")
read_wav(${WORK}/own-rate.wav)
list(GET WAV_FORMAT 2 written)
if(NOT written EQUAL rate)
  fail("--voice ${single} without --rate wrote ${written} Hz, not ${rate}")
endif()

# Reads one text with the test voice fixvox at two settings of a voice
# control and checks that the speech changes as a user expects: a higher
# speed gives shorter audio, a higher volume louder samples, another pitch
# other samples.
# Called with -DSTTSREAD=<program> -DSESSION=<session file> -DWORK=<folder>,
# -DCONTROL=<--speed, --pitch or --volume>, -DLOW=<value>, -DHIGH=<value>
# and -DMEASURE=<length, level or samples>.
include(${CMAKE_CURRENT_LIST_DIR}/helpers.cmake)

file(MAKE_DIRECTORY ${WORK})
set(text "Hola, buenos dias. El tren sale a las ocho.")

# The mean magnitude of every 16th sample of a 16-bit linear WAV file. The
# samples' text is cut into pieces of 16 samples (64 digits) at once: a
# substring of the whole text per sample would copy it each time.
function(level_of file result)
  file(READ ${file} hex HEX OFFSET 46)
  string(REPEAT ".?" 60 rest)
  string(REGEX MATCHALL "....${rest}" pieces "${hex}")
  set(sum 0)
  set(count 0)
  foreach(piece IN LISTS pieces)
    string(SUBSTRING "${piece}" 0 4 sample)
    string(SUBSTRING "${sample}" 0 2 low)
    string(SUBSTRING "${sample}" 2 2 high)
    math(EXPR value "0x${high}${low}")
    if(value GREATER_EQUAL 32768)
      math(EXPR value "65536 - ${value}")
    endif()
    math(EXPR sum "${sum} + ${value}")
    math(EXPR count "${count} + 1")
  endforeach()
  math(EXPR mean "${sum} / ${count}")
  set(${result} ${mean} PARENT_SCOPE)
endfunction()

foreach(setting LOW HIGH)
  set(wav ${WORK}/${setting}.wav)
  file(REMOVE ${wav})
  run(${STTSREAD} --session ${SESSION} --voice fixvox ${CONTROL} ${${setting}} --out ${wav} --events --text "${text}")
  expect_status("sttsread ${CONTROL} ${${setting}}" 0)
  if(NOT RUN_OUT MATCHES "total: [0-9]+ bytes, ([0-9]+) ms\n$")
    fail("sttsread ${CONTROL} ${${setting}} printed no total")
  endif()
  set(${setting}_ms ${CMAKE_MATCH_1})
  read_wav(${wav})
  level_of(${wav} ${setting}_level)
  file(MD5 ${wav} ${setting}_sum)
endforeach()

if(MEASURE STREQUAL "length" AND NOT LOW_ms GREATER HIGH_ms)
  fail("${CONTROL} ${LOW} gives ${LOW_ms} ms, ${CONTROL} ${HIGH} ${HIGH_ms} ms")
elseif(MEASURE STREQUAL "level" AND NOT HIGH_level GREATER LOW_level)
  fail("${CONTROL} ${LOW} gives a mean level of ${LOW_level}, ${CONTROL} ${HIGH} ${HIGH_level}")
elseif(MEASURE STREQUAL "samples" AND LOW_sum STREQUAL HIGH_sum)
  fail("${CONTROL} ${LOW} and ${CONTROL} ${HIGH} give the same samples")
endif()

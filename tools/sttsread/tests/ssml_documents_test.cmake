# Reads every document of testdata/ssml_documents with sttsread --ssml into
# a WAV file on one voice, as a user does: each exits with 0, writes speech
# of a plausible length (a tenth of a second to 3 seconds a word) and says
# the words its last line names, in their order (word events may hold more:
# numbers and spelt letters). "%AUDIO%" in a document stands for the work
# folder, where a clip (a reading of sttsread's own) and a file that is no
# audio lie; the other clips named are missing.
# Called with -DSTTSREAD=<program> -DSESSION=<session file> -DWORK=<folder>,
# -DDOCUMENTS=<folder of the documents>, -DLISTENING=<the listening session>
# and -DVOICE=<voice>; with -DLISTENING_VOICE=1 the voice is one of the
# listening session's voices, and the documents are not read where that
# session or voice was not built.
include(${CMAKE_CURRENT_LIST_DIR}/helpers.cmake)

if(LISTENING_VOICE)
  if(NOT EXISTS "${LISTENING}")
    message(STATUS "no listening session ${LISTENING}: the documents are not read on ${VOICE}")
    return()
  endif()
  set(SESSION ${LISTENING})
  run(${STTSREAD} --session ${SESSION} --voices)
  if(NOT RUN_STATUS EQUAL 0 OR NOT "\n${RUN_OUT}" MATCHES "\n${VOICE} ")
    message(STATUS "the listening session has no voice ${VOICE}: the documents are not read on it")
    return()
  endif()
endif()

# The word without the accents the word events put on stressed vowels, and
# in lower case.
function(folded word result)
  foreach(pair "á:a" "é:e" "í:i" "ó:o" "ú:u" "ü:u" "ñ:n" "ý:y" "Á:a" "É:e" "Í:i" "Ó:o" "Ú:u" "Ñ:n")
    string(REPLACE ":" ";" pair "${pair}")
    list(GET pair 0 accented)
    list(GET pair 1 plain)
    string(REPLACE "${accented}" "${plain}" word "${word}")
  endforeach()
  string(TOLOWER "${word}" word)
  set(${result} "${word}" PARENT_SCOPE)
endfunction()

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
run(${STTSREAD} --session ${SESSION} --voice ${VOICE} --text "Hola." --out ${WORK}/beep.wav)
expect_status("the clip" 0)
file(COPY_FILE ${WORK}/beep.wav ${WORK}/music.wav)
file(WRITE ${WORK}/prompt.au "not audio\n")

file(GLOB documents ${DOCUMENTS}/*.ssml)
if(NOT documents)
  fail("no documents in ${DOCUMENTS}")
endif()
foreach(document ${documents})
  get_filename_component(name ${document} NAME_WE)
  file(READ ${document} text)
  string(REPLACE "%AUDIO%" "${WORK}" text "${text}")
  file(WRITE ${WORK}/${name}.ssml "${text}")
  string(REGEX MATCH "<!-- words: ([^>]*) -->" line "${text}")
  separate_arguments(listed UNIX_COMMAND "${CMAKE_MATCH_1}")
  set(expected)
  foreach(word ${listed})
    folded("${word}" word)
    list(APPEND expected "${word}")
  endforeach()

  run(${STTSREAD} --session ${SESSION} --voice ${VOICE} --ssml --events --file ${WORK}/${name}.ssml
      --out ${WORK}/${name}.wav)
  expect_status("${name} on ${VOICE}" 0)
  words_of("${RUN_OUT}" words)
  set(next 0)
  list(LENGTH expected count)
  foreach(word ${words})
    folded("${word}" word)
    if(next LESS count)
      list(GET expected ${next} wanted)
      if(word STREQUAL wanted)
        math(EXPR next "${next} + 1")
      endif()
    endif()
  endforeach()
  if(NOT next EQUAL count)
    fail("${name} on ${VOICE}: words \"${words}\" do not hold \"${expected}\" in order")
  endif()

  read_wav(${WORK}/${name}.wav)
  list(GET WAV_FORMAT 3 bytesPerSecond)
  math(EXPR tenths "${WAV_DATA} * 10 / ${bytesPerSecond}")
  math(EXPR shortest "${count}")
  math(EXPR longest "${count} * 30")
  if(tenths LESS shortest OR tenths GREATER longest)
    fail("${name} on ${VOICE}: ${tenths} tenths of a second of speech for ${count} words")
  endif()
endforeach()

# Reads texts with --events and checks what an application that shows or
# logs the reading gets: the text event carries the text as its author wrote
# it (an SSML document's text, with what phoneme and sub elements enclose,
# without the engine's own tags), each word event the word as written (a
# phoneme element's own text, a SAMPA word's spelling), and no event ever
# carries a backslash-brace tag of the engine's.
# Called with -DSTTSREAD=<program> -DSESSION=<session file> -DWORK=<folder>.
include(${CMAKE_CURRENT_LIST_DIR}/helpers.cmake)

set(speak "<speak version='1.0' xml:lang='es'>")
# Each case: a name, the options after the voice (separated by ";"), a
# pattern of the text event's line, and patterns of word events, in order.
set(case_names ssml_phoneme_sub_prosody prompt_phon sampa_word phonetic_tag sentences)
set(ssml_phoneme_sub_prosody_args
    "--ssml;--text;${speak}<prosody rate='slow' pitch='high'>Una <phoneme alphabet='ipa' ph='kasa'>casa</phoneme> y <mark name='m1'/><sub alias='uve doble'>W</sub> <break time='200ms'/><phoneme alphabet='x-sonavira' ph='m-e-s-a'>mesa</phoneme>.</prosody></speak>")
set(ssml_phoneme_sub_prosody_text "text: Una casa y W mesa\\.\n")
set(ssml_phoneme_sub_prosody_words "word: úna = " "word: casa = k a s a\n" "word: úve = " "word: mesa = m e s a\n")
set(prompt_phon_args "--markup;--text;<prompt>Una <sayas phon='kasa'>casa</sayas> grande.</prompt>")
set(prompt_phon_text "text: Una casa grande\\.\n")
set(prompt_phon_words "word: úna = " "word: casa = k a s a\n" "word: gránde = ")
# A word given in SAMPA or by its phoneme names, in a plain text, shows the
# spelling its tag gives.
set(sampa_word_args "--text;Hola \\SAMPA=ka|\"sa mundo.")
set(sampa_word_text "text: Hola \\\\SAMPA=ka\\|\"sa mundo\\.\n")
set(sampa_word_words "word: hóla = " "word: ka\\|\"sa = k a s `a\n" "word: múndo = ")
set(phonetic_tag_args "--text;Hola \\fk-a-s-a mundo.")
set(phonetic_tag_text "text: Hola \\\\fk-a-s-a mundo\\.\n")
set(phonetic_tag_words "word: hóla = " "word: k-a-s-a = k a s a\n" "word: múndo = ")
# The sentence marks of a text of several sentences stay inside the engine.
set(sentences_args "--text;Hola. Adiós. Hasta luego.")
set(sentences_text "text: Hola\\. Adiós\\. Hasta luego\\.\n")
set(sentences_words "word: hóla = " "word: adiós = " "word: hásta = ")

foreach(name ${case_names})
  run(${STTSREAD} --session ${SESSION} --voice fixvox --events ${${name}_args})
  expect_status("${name}" 0)
  expect_match("${name}: the text event" "${RUN_OUT}" "(^|\n)${${name}_text}")
  set(rest "${RUN_OUT}")
  foreach(word ${${name}_words})
    string(REGEX MATCH "(^|\n)${word}.*" rest "${rest}")
    if(rest STREQUAL "")
      fail("${name}: no word event \"${word}\" (in order)")
    endif()
    # On after the line found.
    string(SUBSTRING "${rest}" 1 -1 rest)
    string(FIND "${rest}" "\n" end)
    if(end EQUAL -1)
      set(rest "")
    else()
      string(SUBSTRING "${rest}" ${end} -1 rest)
    endif()
  endforeach()
  expect_no_match("${name}: an engine tag in an event" "${RUN_OUT}" "\\\\{")
endforeach()

# The tests of the sentence, symbol and transcription procedures call them
# from spanish.so.
add_dependencies(spanish_analysis_test spanish)
add_dependencies(spanish_intonation_test spanish)
add_dependencies(spanish_symbols_test spanish)
add_dependencies(spanish_transcription_test spanish)
add_dependencies(spanish_cross_word_test spanish)

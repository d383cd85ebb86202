# The tests of the sentence and symbol procedures call them from spanish.so.
add_dependencies(spanish_analysis_test spanish)
add_dependencies(spanish_intonation_test spanish)
add_dependencies(spanish_symbols_test spanish)
add_dependencies(spanish_numbers_test spanish)
add_dependencies(spanish_numeric_tokens_test spanish)

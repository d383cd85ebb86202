# The duration data test reads the Spanish module's phoneme table from
# spanish.so in the library folder.
add_dependencies(engine_fon_tests spanish)
# The pipeline test reads with the test voices that mkvoice writes.
add_dependencies(engine_fon_tests test_voices)
target_compile_definitions(engine_fon_tests PRIVATE FON_TEST_VOICES="${CMAKE_BINARY_DIR}/voices")
# The Sampa tests read long runs of symbols that fail at their end: a hang
# fails them instead of stopping the run.
stts_test_timeout(engine_fon_tests 120)

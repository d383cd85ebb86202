# The duration data test reads the Spanish module's phoneme table from
# spanish.so in the library folder.
add_dependencies(engine_fon_tests spanish)
# The pipeline test reads with the test voices that mkvoice writes.
add_dependencies(engine_fon_tests test_voices)
target_compile_definitions(engine_fon_tests PRIVATE FON_TEST_VOICES="${CMAKE_BINARY_DIR}/voices")

# The TOP tests bind the test language library.
add_dependencies(engine_top_tests engine_test_language)
# The pieces of a paragraph are read through the whole pipeline in a test
# voice whose descriptor names the Spanish lexicons.
add_dependencies(engine_top_tests spanish test_voices)
target_compile_definitions(engine_top_tests PRIVATE STTS_TEST_VOICES="${CMAKE_BINARY_DIR}/voices")

# The item-list test reads the prerecorded items that mkvoice writes for the
# test voices.
target_compile_definitions(engine_acu_tests PRIVATE ACU_TEST_VOICES="${CMAKE_BINARY_DIR}/voices")
add_dependencies(engine_acu_tests test_voices)

# The instance tests speak a voice of the test language of the core tests.
add_dependencies(engine_acu_tests engine_test_language)

# The set-up tests read the test voices that mkvoice writes and bind its
# sample decoders; the pipeline test binds the Spanish module.
target_compile_definitions(engine_sig_tests PRIVATE SIG_TEST_VOICES="${CMAKE_BINARY_DIR}/voices")
add_dependencies(engine_sig_tests test_voices be16 be16noopen spanish)

# The item-list test reads the prerecorded items that mkvoice writes for the
# test voices; the speech test reads with fixvox and the Spanish module.
target_compile_definitions(engine_acu_tests PRIVATE ACU_TEST_VOICES="${CMAKE_BINARY_DIR}/voices")
add_dependencies(engine_acu_tests test_voices spanish)

# The instance tests speak a voice of the test language of the core tests.
add_dependencies(engine_acu_tests engine_test_language)

# The board tests play through the sound-board destination, the file
# output tests write through the audio-file destination.
add_dependencies(engine_acu_tests SonAudioBoard SonAudioFile)

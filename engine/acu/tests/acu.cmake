# The item-list test reads the prerecorded items that mkvoice writes for the
# test voices; the speech test reads with fixvox and the Spanish module.
target_compile_definitions(engine_acu_tests PRIVATE ACU_TEST_VOICES="${CMAKE_BINARY_DIR}/voices")
add_dependencies(engine_acu_tests test_voices spanish)

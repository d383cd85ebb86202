# The voice tests read the test voices that mkvoice writes and bind its sde
# libraries and the Spanish module.
target_compile_definitions(engine_cat_tests PRIVATE CAT_TEST_VOICES="${CMAKE_BINARY_DIR}/voices")
add_dependencies(engine_cat_tests test_voices spanish sdegood sdebad777 sdebad888 sdeno666)

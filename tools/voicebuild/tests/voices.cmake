# The speaking tests read the test voice fixvox beside the listening voices,
# with the Spanish module.
target_compile_definitions(voicebuild_tests PRIVATE TEST_VOICES="${STTS_VOICES}")
add_dependencies(voicebuild_tests test_voices spanish)

# The replay test also reads every target's seeds, so that each input path
# runs in every preset even before anything was found.
target_compile_definitions(fuzz_tests PRIVATE STTS_FUZZ_SEEDS="${CMAKE_CURRENT_SOURCE_DIR}/seeds")
# The automaton target's test writes its files with the runtime tests' writer.
target_include_directories(fuzz_tests PRIVATE ${PROJECT_SOURCE_DIR}/runtime/tests)

# Sessions bind the test guesser when their LibraryPath is its folder.
add_dependencies(engine_core_session_session_test engine_test_guesser)

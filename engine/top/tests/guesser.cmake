# The automatic choice tests bind the test language guesser of the core tests.
add_dependencies(engine_top_auto_guess_test engine_test_guesser)

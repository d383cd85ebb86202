# The automatic choice tests bind the test language guesser of the core tests.
add_dependencies(engine_top_tests engine_test_guesser)

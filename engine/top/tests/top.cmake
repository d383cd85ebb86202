# The TOP tests bind the test language library.
add_dependencies(engine_top_tests engine_test_language)

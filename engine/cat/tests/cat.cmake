# The voice tests read the test voices that mkvoice writes and bind its sde
# libraries and the Spanish module.
target_compile_definitions(engine_cat_tests PRIVATE CAT_TEST_VOICES="${CMAKE_BINARY_DIR}/voices")
add_dependencies(engine_cat_tests test_voices spanish sdegood sdebad777 sdebad888 sdeno666)

# A decimal-comma locale of the build's own (Debian's locales: localedef), so
# that the unit writer's numbers are checked under one wherever the tests run.
set(cat_test_locales ${CMAKE_BINARY_DIR}/locales)
add_custom_command(OUTPUT ${cat_test_locales}/de_DE.UTF-8/LC_NUMERIC
  COMMAND ${CMAKE_COMMAND} -E make_directory ${cat_test_locales}
  COMMAND localedef -c -i de_DE -f UTF-8 ${cat_test_locales}/de_DE.UTF-8
  COMMENT "Building the de_DE.UTF-8 locale for the CAT tests")
add_custom_target(cat_test_locale DEPENDS ${cat_test_locales}/de_DE.UTF-8/LC_NUMERIC)
add_dependencies(engine_cat_tests cat_test_locale)
target_compile_definitions(engine_cat_tests PRIVATE CAT_TEST_LOCALES="${cat_test_locales}")

# The reading tests read the stage texts kept with the fuzz targets' inputs.
target_compile_definitions(engine_cat_tests PRIVATE CAT_TEST_DATA="${PROJECT_SOURCE_DIR}/testdata")

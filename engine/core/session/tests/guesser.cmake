# The test language guesser, under its real name but in a folder of its own,
# so that no session that looks in the common library folder binds it.
stts_plugin(engine_test_guesser ${CMAKE_CURRENT_LIST_DIR}/test_guesser.cpp)
set_target_properties(engine_test_guesser PROPERTIES
  OUTPUT_NAME SonLanguageGuesser
  LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/lib/test-guesser)
target_include_directories(engine_test_guesser PRIVATE ${PROJECT_SOURCE_DIR}/runtime/include)
add_dependencies(engine_core_session_tests engine_test_guesser)

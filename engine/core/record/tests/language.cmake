# The test language library, in a folder of its own so that no session that
# looks in the common library folder binds it. The binding tests also bind
# the real Spanish module.
stts_plugin(engine_test_language ${CMAKE_CURRENT_LIST_DIR}/test_language.cpp)
set_target_properties(engine_test_language PROPERTIES
  OUTPUT_NAME testlanguage
  LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/lib/test-language
  BUILD_RPATH "$ORIGIN/..")
target_include_directories(engine_test_language PRIVATE ${PROJECT_SOURCE_DIR}/engine)
target_link_libraries(engine_test_language PRIVATE SonTTS6_UTIL)
add_dependencies(engine_core_record_tests engine_test_language spanish test_voices)
# The folder tools/ writes the test voices into.
target_compile_definitions(engine_core_record_tests PRIVATE STTS_TEST_VOICES="${CMAKE_BINARY_DIR}/voices")
# The golden cases, where the tests are listed (the tests themselves are told
# by their environment).
target_compile_definitions(engine_core_record_tests PRIVATE STTS_SOURCE_TESTDATA="${PROJECT_SOURCE_DIR}/testdata")
# The listening voices, which the golden cases of their own voice read.
target_compile_definitions(engine_core_record_tests PRIVATE STTS_LISTENING_VOICES="${STTS_LISTENING_VOICE}")

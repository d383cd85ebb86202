# What the engine's interface tests need beyond their GoogleTest programs.

# The registration test runs the registration tool.
add_dependencies(engine_api_tests stts-regsvr)

# A C program that sees nothing but the public header.
add_executable(engine_api_c99 ${CMAKE_CURRENT_LIST_DIR}/version_c99.c)
target_link_libraries(engine_api_c99 PRIVATE SonTTS6)
target_compile_options(engine_api_c99 PRIVATE -std=c99 -pedantic -Wall -Werror)
# Linked as the engine's C++ is: clang's sanitizers check it with a C++
# runtime that a C link leaves out.
set_target_properties(engine_api_c99 PROPERTIES
  LINKER_LANGUAGE CXX
  C_EXTENSIONS OFF
  BUILD_RPATH "$ORIGIN/../lib"
  RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
add_test(NAME engine_api_c99 COMMAND engine_api_c99 WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/tests)

# The voice tests open the test voices that tools/ writes, with the Spanish
# module; an address is read through the URL plug-in.
add_dependencies(engine_api_tests spanish test_voices SonUrl)
target_compile_definitions(engine_api_tests PRIVATE API_TEST_VOICES="${CMAKE_BINARY_DIR}/voices")

# The language guess tests bind the test language guesser of the core tests.
add_dependencies(engine_api_tests engine_test_guesser)

# The instance tests speak a voice of the test language of the core tests.
add_dependencies(engine_api_tests engine_test_language)

# The golden cases of the audio heard, in the test voices and the listening
# voices (the tests themselves are told the cases' folder by their
# environment).
target_compile_definitions(engine_api_tests PRIVATE API_LISTENING_VOICES="${STTS_LISTENING_VOICE}"
  API_SOURCE_TESTDATA="${PROJECT_SOURCE_DIR}/testdata")

# sonsapi5_testing.so, the bridge's module as the tests build it (not
# installed): the shipped module's entries over the same core, and its
# engine table handed out through SonSapi5EngineApi, so that a test that
# loads it sees the module's engine calls.
set(sonsapi5_entries ${PROJECT_SOURCE_DIR}/sapi/module.cpp ${PROJECT_SOURCE_DIR}/sapi/registration.cpp
                     ${PROJECT_SOURCE_DIR}/sapi/voice_tokens.cpp)
stts_plugin(sonsapi5_testing ${sonsapi5_entries} ${CMAKE_CURRENT_LIST_DIR}/engine_api_seam.cpp)
target_link_libraries(sonsapi5_testing PRIVATE sonsapi5_core SonPlatformCom SonTTS6)
add_dependencies(sapi_tests sonsapi5_testing)

# The shipped module exports its four COM entries and nothing else.
add_test(NAME sonsapi5_exports
  COMMAND ${CMAKE_COMMAND} -DMODULE=$<TARGET_FILE:sonsapi5> -DNM=${CMAKE_NM}
          -P ${CMAKE_CURRENT_LIST_DIR}/scripts/module_exports.cmake)

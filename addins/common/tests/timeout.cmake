# The tagged key file tests feed texts that once made the parser loop for
# ever: a hang fails them instead of stopping the run.
set(addin_common_timeout ${CMAKE_CURRENT_BINARY_DIR}/addin_common_timeout.cmake)
file(WRITE ${addin_common_timeout} "set_tests_properties(\${addin_common_tests_TESTS} PROPERTIES TIMEOUT 60)\n")
set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${addin_common_timeout})

# A tiny plug-in for the dynamic-library tests, built into the library folder.
stts_plugin(PlatTestPlugin ${CMAKE_CURRENT_LIST_DIR}/test_plugin.cpp)
add_dependencies(platform_tests PlatTestPlugin)

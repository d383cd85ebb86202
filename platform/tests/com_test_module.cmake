# The COM module that the class-table tests load by its registered path.
stts_plugin(PlatComTestModule ${CMAKE_CURRENT_LIST_DIR}/com_test_module.cpp)
target_link_libraries(PlatComTestModule PRIVATE SonPlatformCom)
add_dependencies(platform_tests PlatComTestModule)

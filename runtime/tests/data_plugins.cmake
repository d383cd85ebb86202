# Plug-ins for the library-binding and URL-input tests, built into the
# library folder.
stts_plugin(RtBindTest ${CMAKE_CURRENT_LIST_DIR}/bind_plugin.cpp)
stts_plugin(RtBindNoTable ${CMAKE_CURRENT_LIST_DIR}/bind_plugin.cpp)
target_compile_definitions(RtBindNoTable PRIVATE NO_TABLE)
stts_plugin(RtUrlTest ${CMAKE_CURRENT_LIST_DIR}/url_plugin.cpp)
stts_plugin(RtUrlNoCopy ${CMAKE_CURRENT_LIST_DIR}/url_plugin.cpp)
target_compile_definitions(RtUrlNoCopy PRIVATE NO_COPY)
foreach(p RtBindTest RtBindNoTable RtUrlTest RtUrlNoCopy)
  target_include_directories(${p} PRIVATE ${CMAKE_CURRENT_LIST_DIR}/../include)
endforeach()
add_dependencies(runtime_tests RtBindTest RtBindNoTable RtUrlTest RtUrlNoCopy)

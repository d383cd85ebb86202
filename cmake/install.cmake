# What an installation holds beyond the targets each folder installs: the
# public headers, a pkg-config file and a CMake package with an imported
# target, so that a program builds against the engine like against any other
# library.
include(CMakePackageConfigHelpers)

install(FILES ${PROJECT_SOURCE_DIR}/engine/include/stts.h ${PROJECT_SOURCE_DIR}/engine/include/stts.hpp
  ${PROJECT_SOURCE_DIR}/engine/include/stts_audio_destination.h
  DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})

# pkg-config: written at install time, with the prefix of that installation
# (cmake --install --prefix), so that the run-time path it hands to programs
# is the absolute folder of the installed engine.
set(stts_pc_dir ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
install(CODE "block()
  get_filename_component(stts_prefix \"\${CMAKE_INSTALL_PREFIX}\" ABSOLUTE)
  set(CMAKE_INSTALL_INCLUDEDIR ${CMAKE_INSTALL_INCLUDEDIR})
  set(STTS_INSTALL_LIBDIR ${STTS_INSTALL_LIBDIR})
  set(PROJECT_VERSION ${PROJECT_VERSION})
  message(STATUS \"Installing: \$ENV{DESTDIR}\${stts_prefix}/${stts_pc_dir}/stts.pc\")
  configure_file(${CMAKE_CURRENT_LIST_DIR}/stts.pc.in \"\$ENV{DESTDIR}\${stts_prefix}/${stts_pc_dir}/stts.pc\" @ONLY)
endblock()")

# find_package(STTS): the imported target STTS::SonTTS6.
set(stts_package_dir ${CMAKE_INSTALL_LIBDIR}/cmake/STTS)
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/STTSConfig.cmake.in ${CMAKE_BINARY_DIR}/STTSConfig.cmake
  INSTALL_DESTINATION ${stts_package_dir}
  PATH_VARS CMAKE_INSTALL_INCLUDEDIR STTS_INSTALL_LIBDIR)
write_basic_package_version_file(${CMAKE_BINARY_DIR}/STTSConfigVersion.cmake COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_BINARY_DIR}/STTSConfig.cmake ${CMAKE_BINARY_DIR}/STTSConfigVersion.cmake
  DESTINATION ${stts_package_dir})

# Installs the build into a folder of its own, checks what is there, writes
# test voices with the installed mkvoice and builds and runs a C program with
# pkg-config only and a C++ program with find_package only. The build's own
# compile flags (sanitizers) go to both programs.
add_test(NAME install_and_build_against
  COMMAND ${CMAKE_COMMAND} -DBUILD=${CMAKE_BINARY_DIR} -DWORK=${CMAKE_BINARY_DIR}/install-test
          -DSOURCES=${CMAKE_CURRENT_LIST_DIR}/tests -DLIBDIR=${STTS_INSTALL_LIBDIR}
          -DPKGCONFIGDIR=${stts_pc_dir} -DCC=${CMAKE_C_COMPILER} "-DCFLAGS=${CMAKE_C_FLAGS}"
          -DCXX=${CMAKE_CXX_COMPILER} "-DCXXFLAGS=${CMAKE_CXX_FLAGS}" -DGENERATOR=${CMAKE_GENERATOR}
          -P ${CMAKE_CURRENT_LIST_DIR}/tests/install_test.cmake)
set_tests_properties(install_and_build_against PROPERTIES ENVIRONMENT "STTS_DEFAULTSESSION=" TIMEOUT 300)

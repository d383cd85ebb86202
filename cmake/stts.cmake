# Helpers that give every target of the system the same shape.

# A shared library of the system (lib<name>.so in the common folder).
function(stts_library name)
  add_library(${name} SHARED ${ARGN})
  set_target_properties(${name} PROPERTIES BUILD_RPATH "$ORIGIN" INSTALL_RPATH "$ORIGIN")
endfunction()

# A plug-in loaded at run time by name plus ".so": no "lib" prefix.
function(stts_plugin name)
  add_library(${name} MODULE ${ARGN})
  set_target_properties(${name} PROPERTIES PREFIX "" BUILD_RPATH "$ORIGIN" INSTALL_RPATH "$ORIGIN")
endfunction()

# A program of the system, finding the libraries in ../lib (installed: in
# the library folder, wherever the installation puts it beside bin).
file(RELATIVE_PATH stts_bin_to_lib /root/${CMAKE_INSTALL_BINDIR} /root/${STTS_INSTALL_LIBDIR})
function(stts_program name)
  add_executable(${name} ${ARGN})
  set_target_properties(${name} PROPERTIES BUILD_RPATH "$ORIGIN/../lib" INSTALL_RPATH "$ORIGIN/${stts_bin_to_lib}")
endfunction()

# Installs libraries, plug-ins and language modules into the one library
# folder and programs into bin. Test plug-ins and build-time helpers are not
# installed.
function(stts_install)
  install(TARGETS ${ARGN}
    LIBRARY DESTINATION ${STTS_INSTALL_LIBDIR}
    RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endfunction()

# A GoogleTest program: stts_test(name SOURCES a.cpp b.cpp LIBS x y)
# Every test gets a private registry file, so that no test touches the
# user's configuration or another test's keys.
function(stts_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main Threads::Threads)
  set_target_properties(${name} PROPERTIES
    BUILD_RPATH "$ORIGIN/../lib"
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  # The environment is a list, which the discovery's own PROPERTIES option
  # would split; set it on the discovered tests from an include file instead.
  set(env_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_env.cmake)
  set(env "STTS_REGISTRY=${CMAKE_BINARY_DIR}/tests/default-registry.db"
          "STTS_LIB_DIR=${CMAKE_BINARY_DIR}/lib"
          "STTS_TESTDATA=${PROJECT_SOURCE_DIR}/testdata")
  file(WRITE ${env_file} "set_tests_properties(\${${name}_TESTS} PROPERTIES ENVIRONMENT \"${env}\")\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${env_file})
endfunction()

find_package(Threads REQUIRED)

# Debian's espeak-ng library (libespeak-ng-dev): the listening voice is made
# from its speech and the listening benchmark compares with it. Without it
# neither is built; ESPEAK_NG_FOUND says which.
find_package(PkgConfig QUIET)
if(PkgConfig_FOUND)
  pkg_check_modules(ESPEAK_NG QUIET IMPORTED_TARGET espeak-ng)
endif()

# The folder of the listening voices. A build whose STTS_LISTENING_VOICES_FROM
# names another build folder (the sanitizer presets name the default one)
# reads the voices made there instead of making them again: making them is
# the longest step of a build. Its programs are still built, and the tests
# still read the voices.
set(STTS_LISTENING_VOICES_FROM "" CACHE PATH
    "A build folder whose listening voices this build reads instead of making its own")
if(STTS_LISTENING_VOICES_FROM)
  set(STTS_LISTENING_VOICE ${STTS_LISTENING_VOICES_FROM}/listening)
else()
  set(STTS_LISTENING_VOICE ${CMAKE_BINARY_DIR}/listening)
endif()

# One test program per folder, <prefix>_tests, of every tests/*_test.cpp of
# the calling folder; tests/*.cmake files add what a folder's tests need
# beyond that (test plug-ins, fixtures). DIR names another folder than the
# calling one.
function(stts_test_folder prefix)
  cmake_parse_arguments(T "" "DIR" "LIBS" ${ARGN})
  if(NOT T_DIR)
    set(T_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  file(GLOB tests CONFIGURE_DEPENDS ${T_DIR}/tests/*_test.cpp)
  if(tests)
    stts_test(${prefix}_tests SOURCES ${tests} LIBS ${T_LIBS} testsupport)
  endif()
  file(GLOB extras CONFIGURE_DEPENDS ${T_DIR}/tests/*.cmake)
  foreach(x ${extras})
    include(${x})
  endforeach()
endfunction()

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

# The tests that start threads, and what they need, carry the label
# "threads": the tsan preset builds this target and runs those tests.
add_custom_target(threaded_tests)

set(STTS_TEST_BATCH 8 CACHE STRING "Test files compiled together as one unit")

# ctest runs each GoogleTest test in a process of its own, or with
# STTS_TEST_PER_SUITE each suite's tests in one: a sanitized process costs a
# quarter of a second of CPU before and after its test (relocations,
# shadow memory, the leak check at exit), more than most tests take, so the
# sanitizer presets run a process a suite.
option(STTS_TEST_PER_SUITE "One ctest test per GoogleTest suite instead of one per test" OFF)

# stts_test_timeout(program seconds): a test of the program that runs longer
# fails, where a hang would stop the run. Where a test is a whole suite, the
# preset's timeout holds.
function(stts_test_timeout program seconds)
  if(STTS_TEST_PER_SUITE)
    return()
  endif()
  set(file ${CMAKE_CURRENT_BINARY_DIR}/${program}_timeout.cmake)
  file(WRITE ${file} "set_tests_properties(\${${program}_TESTS} PROPERTIES TIMEOUT ${seconds})\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${file})
endfunction()

# A GoogleTest program: stts_test(name SOURCES a.cpp b.cpp LIBS x y [THREADS])
# Every test gets a private registry file, so that no test touches the
# user's configuration or another test's keys. THREADS declares a program
# whose tests start threads: all its tests carry the label "threads". In a
# build without sanitizers every other program fails a test that starts a
# thread, so that none stays out of the ThreadSanitizer run.
function(stts_test name)
  cmake_parse_arguments(T "THREADS" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main Threads::Threads)
  # The tests' own code is not optimised, in any build: optimising it took
  # about a third of an optimised build's time, and it runs once. What it
  # tests keeps the build's optimisation. Its debugging information is line
  # tables and functions, enough for a backtrace: the variables' took a
  # fifth of its compile time.
  target_compile_options(${name} PRIVATE -O0 $<$<CONFIG:RelWithDebInfo>:-g1>)
  # A test file spends as long reading GoogleTest's headers as compiling its
  # own tests, so a program's files are compiled a batch at a time, each batch
  # one unit that reads them once. The files of a batch share its namespaces:
  # a file whose names would clash with another's keeps them in a namespace
  # named after the file. STTS_TEST_BATCH=0 puts every file of a program in
  # one batch, which shows every clash at once. g++ warns of a fixture in a
  # file's anonymous namespace only because a batch includes the file.
  set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${STTS_TEST_BATCH})
  target_compile_options(${name} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
  set_target_properties(${name} PROPERTIES
    BUILD_RPATH "$ORIGIN/../lib"
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  set(labels)
  if(T_THREADS)
    set(labels LABELS threads)
    add_dependencies(threaded_tests ${name})
  elseif(TARGET testsupport_thread_guard)
    target_link_libraries(${name} PRIVATE testsupport_thread_guard)
  endif()
  if(STTS_TEST_PER_SUITE)
    set(suites_include ${CMAKE_CURRENT_BINARY_DIR}/${name}_suites_include.cmake)
    file(WRITE ${suites_include}
      "set(PROGRAM [==[${CMAKE_BINARY_DIR}/tests/${name}]==])\n"
      "set(NAME ${name})\n"
      "set(WORKDIR [==[${CMAKE_BINARY_DIR}/tests]==])\n"
      "set(SUITE_FILE [==[${CMAKE_CURRENT_BINARY_DIR}/${name}_suites.cmake]==])\n"
      "include([==[${PROJECT_SOURCE_DIR}/cmake/gtest_suites.cmake]==])\n")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${suites_include})
  else()
    # A sanitized program under a busy machine lists its tests slowly.
    gtest_discover_tests(${name}
      DISCOVERY_MODE PRE_TEST
      DISCOVERY_TIMEOUT 60
      WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  endif()
  # The environment is a list, which the discovery's own PROPERTIES option
  # would split; set it on the discovered tests from an include file instead
  # (none are discovered where the program was not built).
  set(env_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_env.cmake)
  set(env "STTS_REGISTRY=${CMAKE_BINARY_DIR}/tests/default-registry.db"
          "STTS_LIB_DIR=${CMAKE_BINARY_DIR}/lib"
          "STTS_TESTDATA=${PROJECT_SOURCE_DIR}/testdata")
  file(WRITE ${env_file} "if(${name}_TESTS)\n"
    "  set_tests_properties(\${${name}_TESTS} PROPERTIES ENVIRONMENT \"${env}\" ${labels})\n"
    "endif()\n")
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
# calling one; THREADS declares tests that start threads (see stts_test).
function(stts_test_folder prefix)
  cmake_parse_arguments(T "THREADS" "DIR" "LIBS" ${ARGN})
  if(NOT T_DIR)
    set(T_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  set(threads)
  if(T_THREADS)
    set(threads THREADS)
  endif()
  file(GLOB tests CONFIGURE_DEPENDS ${T_DIR}/tests/*_test.cpp)
  if(tests)
    stts_test(${prefix}_tests SOURCES ${tests} LIBS ${T_LIBS} testsupport ${threads})
  endif()
  file(GLOB extras CONFIGURE_DEPENDS ${T_DIR}/tests/*.cmake)
  foreach(x ${extras})
    include(${x})
  endforeach()
endfunction()

# The standard headers most of the system's files include. Reading them took
# clang about half of an engine file's compile time; built with clang, a
# target of four or more C++ files reads them once, from a precompiled header.
# g++ gains nothing: loading its precompiled header (50 MB of it) takes as
# long as reading the headers. Test programs, compiled a batch of files at a
# time, read them once a batch already. Only C++ files take them ($<ANGLE-R>
# keeps a header's closing bracket from ending the condition).
set(stts_standard_headers)
foreach(h string cstring vector cstdint algorithm cstdio memory string_view)
  list(APPEND stts_standard_headers "$<$<COMPILE_LANGUAGE:CXX>:<${h}$<ANGLE-R>>")
endforeach()
function(stts_precompile_standard_headers dir)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    return()
  endif()
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(t ${targets})
    get_target_property(type ${t} TYPE)
    if(type STREQUAL "UTILITY" OR type STREQUAL "INTERFACE_LIBRARY")
      continue()
    endif()
    get_target_property(unity ${t} UNITY_BUILD)
    get_target_property(sources ${t} SOURCES)
    list(FILTER sources INCLUDE REGEX "\\.cpp$")
    list(LENGTH sources count)
    if(count GREATER_EQUAL 4 AND NOT unity)
      target_precompile_headers(${t} PRIVATE ${stts_standard_headers})
    endif()
  endforeach()
  get_property(folders DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(folder ${folders})
    stts_precompile_standard_headers(${folder})
  endforeach()
endfunction()

# Installs the build into WORK/prefix and uses the installation as a user
# does: the files it holds, the installed tools, test voices written by the
# installed mkvoice, a C program built with pkg-config only and a C++ program
# built with find_package only.
# Called with -DBUILD=<build folder> -DWORK=<folder> -DSOURCES=<this folder>
# -DLIBDIR=<library folder below the prefix> -DPKGCONFIGDIR=<pkg-config folder
# below the prefix> -DCC=<C compiler> -DCFLAGS=<build's C flags>
# -DCXX=<C++ compiler> -DCXXFLAGS=<build's C++ flags> -DGENERATOR=<CMake generator>.

function(run what)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status STREQUAL "0")
    message(FATAL_ERROR "${what}: exit status ${status}\ncommand: ${ARGN}\nout: ${out}\nerr: ${err}")
  endif()
  set(RUN_OUT "${out}" PARENT_SCOPE)
endfunction()

function(expect_match what text pattern)
  if(NOT text MATCHES "${pattern}")
    message(FATAL_ERROR "${what}: no match for ${pattern} in:\n${text}")
  endif()
endfunction()

file(REMOVE_RECURSE ${WORK})
set(prefix ${WORK}/prefix)
run("installing" ${CMAKE_COMMAND} --install ${BUILD} --prefix ${prefix})

foreach(f include/stts.h include/stts.hpp include/stts_audio_destination.h bin/sttsread bin/stts-regsvr bin/mkvoice
          ${LIBDIR}/libSonTTS6.so ${LIBDIR}/libSonTTS6_UTIL.so ${LIBDIR}/libSonPlatform.so ${LIBDIR}/libSonPlatformCom.so
          ${LIBDIR}/spanish.so ${LIBDIR}/SonAudioFile.so ${LIBDIR}/SonAudioBoard.so ${LIBDIR}/SonAudioStub.so
          ${LIBDIR}/sonsapi5.so ${PKGCONFIGDIR}/stts.pc)
  if(NOT EXISTS ${prefix}/${f})
    message(FATAL_ERROR "the installation lacks ${f}")
  endif()
endforeach()
file(GLOB_RECURSE test_plugins ${prefix}/*be16* ${prefix}/*sdegood*)
if(test_plugins)
  message(FATAL_ERROR "test plug-ins installed: ${test_plugins}")
endif()

# The tools find their libraries from where they are installed.
run("installed sttsread --version" ${prefix}/bin/sttsread --version)
expect_match("installed sttsread --version" "${RUN_OUT}" "^SonaviraTTS Multimedia")

# Voices live wherever a session's DataPath points; the engine's folder is
# where it finds the Spanish module.
set(voices ${WORK}/voices)
run("installed mkvoice" ${prefix}/bin/mkvoice ${voices} ${prefix}/${LIBDIR})
# It leaves out what needs a test plug-in, which the installation lacks.
file(GLOB needs_test_plugins ${voices}/fixsdelib.vde ${voices}/*.be16.*)
if(needs_test_plugins)
  message(FATAL_ERROR "the installed mkvoice wrote files that need a test plug-in: ${needs_test_plugins}")
endif()
set(session ${WORK}/test.ses)
file(WRITE ${session} "DataPath = ${voices}\n")
set(ENV{STTS_REGISTRY} ${WORK}/registry.db)

# The C program: pkg-config alone says how to compile and link it, strict C99.
set(ENV{PKG_CONFIG_PATH} ${prefix}/${PKGCONFIGDIR})
run("pkg-config" pkg-config --cflags --libs stts)
string(STRIP "${RUN_OUT}" stts_flags)
separate_arguments(stts_flags UNIX_COMMAND "${stts_flags}")
# What compiles only (clang refuses link flags that a check of syntax leaves unused).
run("pkg-config" pkg-config --cflags stts)
string(STRIP "${RUN_OUT}" stts_cflags)
separate_arguments(stts_cflags UNIX_COMMAND "${stts_cflags}")
separate_arguments(build_flags UNIX_COMMAND "${CFLAGS}")
run("stts.h alone in pedantic C99" ${CC} -std=c99 -pedantic-errors -Wall -Wextra -Werror -fsyntax-only
    ${stts_cflags} -include stts.h -x c /dev/null)
run("stts_audio_destination.h alone in pedantic C99" ${CC} -std=c99 -pedantic-errors -Wall -Wextra -Werror
    -fsyntax-only ${stts_cflags} -include stts_audio_destination.h -x c /dev/null)
# A sanitized engine needs the sanitizers' C++ runtime, which clang's C link
# leaves out: there the C++ compiler builds the program, as C.
set(c_compiler ${CC})
if(CFLAGS MATCHES "-fsanitize")
  set(c_compiler ${CXX} -x c)
endif()
run("building read_text" ${c_compiler} -std=c99 -Wall -Wextra -Werror ${build_flags} ${SOURCES}/read_text.c
    -o ${WORK}/read_text ${stts_flags})
run("read_text" ${WORK}/read_text ${session} ${WORK}/hola.wav)
expect_match("read_text" "${RUN_OUT}" "^end of speech\n$")
# The speech is a WAV file ("RIFF") of more than its 46-byte header.
file(READ ${WORK}/hola.wav riff LIMIT 4 HEX)
file(SIZE ${WORK}/hola.wav wav_size)
if(NOT riff STREQUAL "52494646" OR wav_size LESS_EQUAL 46)
  message(FATAL_ERROR "read_text wrote no speech: ${WORK}/hola.wav holds ${wav_size} bytes")
endif()

# The C++ program: find_package(STTS) alone.
run("configuring the find_package program" ${CMAKE_COMMAND} -G ${GENERATOR} -S ${SOURCES}/find_package
    -B ${WORK}/find_package -DCMAKE_PREFIX_PATH=${prefix} -DCMAKE_CXX_COMPILER=${CXX} "-DCMAKE_CXX_FLAGS=${CXXFLAGS}")
run("building the find_package program" ${CMAKE_COMMAND} --build ${WORK}/find_package)
run("the find_package program" ${WORK}/find_package/version ${session})
expect_match("the find_package program" "${RUN_OUT}" "^SonaviraTTS Multimedia.*\nDataPath ${voices}\n$")

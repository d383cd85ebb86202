# Runs sttsread as a user does: the voices of the generated test voices from
# a session file and from STTS_DEFAULTSESSION, a text read through the
# pipeline, the version, and the errors of a missing file, a session that
# cannot be opened and a wrong command line.
# Called with -DSTTSREAD=<program> -DSESSION=<session file> -DWORK=<folder>.

# Runs the command; RUN_STATUS, RUN_OUT and RUN_ERR receive its exit status,
# standard output and standard error.
function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(RUN_STATUS "${status}" PARENT_SCOPE)
  set(RUN_OUT "${out}" PARENT_SCOPE)
  set(RUN_ERR "${err}" PARENT_SCOPE)
endfunction()

function(expect_status what expected)
  if(NOT RUN_STATUS STREQUAL expected)
    message(FATAL_ERROR "${what}: exit status ${RUN_STATUS}, not ${expected}\nout: ${RUN_OUT}\nerr: ${RUN_ERR}")
  endif()
endfunction()

function(expect_match what text pattern)
  if(NOT text MATCHES "${pattern}")
    message(FATAL_ERROR "${what}: no match for ${pattern} in:\n${text}")
  endif()
endfunction()

set(rates "8000 Hz linear, A-law, mu-law; 16000 Hz linear, A-law, mu-law")
set(jorge "Jorge +Spanish +male +${rates} +Jorge, Spanish \\(Mexico\\) male test voice\n")
set(lucia "Lucia +Spanish +female +${rates} +Lucia, Spanish \\(Spain\\) female test voice\n")

run(${STTSREAD} --session ${SESSION} --voices)
expect_status("--voices" 0)
expect_match("--voices" "${RUN_OUT}" "${jorge}")
expect_match("--voices" "${RUN_OUT}" "${lucia}")

run(${CMAKE_COMMAND} -E env STTS_DEFAULTSESSION=${SESSION} ${STTSREAD} --voices)
expect_status("--voices from STTS_DEFAULTSESSION" 0)
expect_match("--voices from STTS_DEFAULTSESSION" "${RUN_OUT}" "${lucia}")

run(${STTSREAD} --version)
expect_status("--version" 0)
expect_match("--version" "${RUN_OUT}" "^SonaviraTTS Multimedia \\(STTS v\\.6\\.5 Build 20050421\\)")

file(MAKE_DIRECTORY ${WORK})
file(WRITE ${WORK}/no-datapath.ses "LibraryPath = ${WORK}\n")
run(${STTSREAD} --session ${WORK}/no-datapath.ses --voices)
expect_status("a session without DataPath" 1)
expect_match("a session without DataPath" "${RUN_ERR}" "Missing DataPath keyword in registry")
expect_match("a session without DataPath" "${RUN_ERR}" "sttsread: no session from .*no-datapath.ses \\(error 0xE0060014\\)")

run(${STTSREAD} --session ${SESSION} --text "Hola.")
expect_status("--text" 0)
expect_match("--text" "${RUN_OUT}" "end of speech: 0\ntotal: 0 bytes, 0 ms\n$")

run(${STTSREAD} --session ${SESSION} --file ${WORK}/missing.txt)
expect_status("--file of a missing file" 1)
expect_match("--file of a missing file" "${RUN_ERR}" "sttsread: reading failed \\(error 0xE0060001\\)")

run(${STTSREAD} --session)
expect_status("--session without a file" 2)
expect_match("--session without a file" "${RUN_ERR}" "--session needs a file name")

run(${STTSREAD} --voices --version)
expect_status("two actions" 2)
expect_match("two actions" "${RUN_ERR}" "^usage: sttsread")

run(${STTSREAD} --help)
expect_status("--help" 0)
expect_match("--help" "${RUN_OUT}" "^usage: sttsread")

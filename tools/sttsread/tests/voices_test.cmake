# Runs sttsread as a user does: the voices of the generated test voices from
# a session file and from STTS_DEFAULTSESSION, a text read through the
# pipeline, the version, and the errors of a missing file,
# a session that cannot be opened and a wrong command line.
# Called with -DSTTSREAD=<program> -DSESSION=<session file> -DWORK=<folder>.

include(${CMAKE_CURRENT_LIST_DIR}/helpers.cmake)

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

run(${STTSREAD} --session ${SESSION} --voice fixvox --text "Hola." --events)
expect_status("--text" 0)
expect_match("--text" "${RUN_OUT}" "end of speech\ntotal: [1-9][0-9]* bytes, [1-9][0-9]* ms\n$")

run(${STTSREAD} --session ${SESSION} --file ${WORK}/missing.txt)
expect_status("--file of a missing file" 1)
expect_match("--file of a missing file" "${RUN_ERR}"
             "sttsread: cannot read the text file .*missing.txt: No such file or directory")

run(${STTSREAD} --session)
expect_status("--session without a file" 2)
expect_match("--session without a file" "${RUN_ERR}" "--session needs a file name")

run(${STTSREAD} --voices --version)
expect_status("two actions" 2)
expect_match("two actions" "${RUN_ERR}"
             "^sttsread: --voices and --version were both given: [^\n]*\nsttsread: see sttsread --help[^\n]*\n$")

run(${STTSREAD} --help)
expect_status("--help" 0)
expect_match("--help" "${RUN_OUT}" "^usage: sttsread")

# What a text names, as sttsread reads it: a marker text file in the work
# folder is named as audio or as a lexicon, and no byte of it may reach
# standard output, standard error or the sound file; copies (of standard
# input, of addresses) stop at their bound and never stay in the temporary
# folder (TMP and TMPDIR point into the work folder).
# Called with -DSTTSREAD=<program> -DSESSION=<session file> -DWORK=<folder>
# -DARGS=<options, separated by |> -DSTATUS=<exit status> and optionally
# -DERR=<pattern standard error must show>, -DNOT_ERR=<pattern it must not
# show>, -DOUT=<1: the sound file must be there, 0: it must not>,
# -DWRAP=<a command that runs sttsread, separated by |> and -DSESSION_LINES=<lines
# added to a copy of the session, separated by |>. In ARGS, %MARKER% stands
# for the marker's path, %UP_MARKER% for its path from the work folder going
# up to the root first, %WORK% for the work folder; sttsread runs in the work
# folder.
include(${CMAKE_CURRENT_LIST_DIR}/helpers.cmake)

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/tmp)
set(marker_line "secretmarkerline:0123456789abcdefghijklmnopqrstuvwxyz")
string(REPEAT "${marker_line}\n" 1000 marker_text)
file(WRITE ${WORK}/marker.txt "${marker_text}")

string(REGEX MATCHALL "/[^/]+" parts "${WORK}")
list(LENGTH parts depth)
string(REPEAT "../" ${depth} up)
string(SUBSTRING "${WORK}/marker.txt" 1 -1 from_root)

set(session ${SESSION})
if(SESSION_LINES)
  file(READ ${SESSION} session_text)
  string(REPLACE "|" "\n" lines "${SESSION_LINES}")
  file(WRITE ${WORK}/session.ses "${session_text}\n${lines}\n")
  set(session ${WORK}/session.ses)
endif()

string(REPLACE "%MARKER%" "${WORK}/marker.txt" args "${ARGS}")
string(REPLACE "%UP_MARKER%" "${up}${from_root}" args "${args}")
string(REPLACE "%WORK%" "${WORK}" args "${args}")
string(REPLACE "|" ";" args "${args}")
string(REPLACE "|" ";" wrap "${WRAP}")
string(REPLACE "%MARKER_TEXT%" "${marker_line}" wrap "${wrap}")
run(${CMAKE_COMMAND} -E env TMP=${WORK}/tmp TMPDIR=${WORK}/tmp ${CMAKE_COMMAND} -E chdir ${WORK} ${wrap} ${STTSREAD}
    --session ${session} --voice fixvox --events ${args} --out ${WORK}/out.wav)
expect_status("sttsread ${ARGS}" ${STATUS})
if(ERR)
  expect_match("sttsread ${ARGS}" "${RUN_ERR}" "${ERR}")
endif()
if(NOT_ERR)
  expect_no_match("sttsread ${ARGS}" "${RUN_ERR}" "${NOT_ERR}")
endif()
string(SUBSTRING "${marker_line}" 0 12 piece)
expect_no_match("sttsread ${ARGS}: standard output" "${RUN_OUT}" "${piece}")
expect_no_match("sttsread ${ARGS}: standard error" "${RUN_ERR}" "${piece}")
if(EXISTS ${WORK}/out.wav)
  if(OUT STREQUAL "0")
    fail("sttsread ${ARGS} left a sound file")
  endif()
  read_wav(${WORK}/out.wav)
  file(STRINGS ${WORK}/out.wav found REGEX "${piece}")
  if(found)
    fail("the marker is in the sound file")
  endif()
elseif(OUT STREQUAL "1")
  fail("sttsread ${ARGS} left no sound file")
endif()
file(GLOB copies ${WORK}/tmp/* ${WORK}/.out.wav*)
if(copies)
  fail("sttsread ${ARGS} left ${copies}")
endif()

# Runs sttsread on a command that must fail and checks what a user sees: the
# exit status, a message on standard error that names the cause, and no
# speech file left behind.
# Called with -DSTTSREAD=<program> -DSESSION=<session file> -DWORK=<folder>,
# -DARGS=<options, separated by |>, -DSTATUS=<exit status>, -DERR=<pattern
# of standard error>, and optionally -DENV=<VAR=value pairs, separated by |>
# and -DNO_SESSION=1 (no --session), -DWRAP=<a command that runs sttsread,
# separated by |>, -DNOT_ERR=<a pattern standard error must not hold>. In ARGS and ENV, %WORK% stands for the work folder, which
# holds an empty folder "empty" and a session file "empty.ses" naming it.
include(${CMAKE_CURRENT_LIST_DIR}/helpers.cmake)

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/empty)
file(WRITE ${WORK}/empty.ses "DataPath = ${WORK}/empty\n")
string(REPLACE "%WORK%" "${WORK}" args "${ARGS}")
string(REPLACE "|" ";" args "${args}")
string(REPLACE "%WORK%" "${WORK}" env "${ENV}")
string(REPLACE "|" ";" env "${env}")
string(REPLACE "|" ";" wrap "${WRAP}")
set(session --session ${SESSION})
if(NO_SESSION)
  set(session)
endif()
run(${CMAKE_COMMAND} -E env ${env} ${wrap} ${STTSREAD} ${session} ${args})
expect_status("sttsread ${ARGS}" ${STATUS})
expect_match("sttsread ${ARGS}" "${RUN_ERR}" "${ERR}")
if(NOT_ERR)
  expect_no_match("sttsread ${ARGS}" "${RUN_ERR}" "${NOT_ERR}")
endif()
file(GLOB left ${WORK}/*.wav ${WORK}/*.raw)
if(left)
  fail("sttsread ${ARGS} left ${left}")
endif()

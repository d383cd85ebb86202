# Reads a text with the test voice fixvox and --events, and checks that the
# word events name exactly the expected words: the words of an SSML
# document only, not its tags; a text from standard input; a text in UTF-16
# of either byte order; words printed in UTF-8.
# Called with -DSTTSREAD=<program> -DSESSION=<session file> -DWORK=<folder>,
# -DARGS=<the options after the voice, separated by |>, -DWORDS=<the words,
# separated by |> and optionally -DINPUT=<file given as standard input>,
# -DVOICE=<another voice than fixvox>, -DLINE=<a line the output holds>,
# -DERR=<a pattern of standard error> and -DWRAP=<a command that runs
# sttsread, separated by |>. In ARGS, %BYTE_XX% stands for the byte of the
# hexadecimal number XX.
include(${CMAKE_CURRENT_LIST_DIR}/helpers.cmake)

set(args "${ARGS}")
string(REGEX MATCHALL "%BYTE_[0-9A-F][0-9A-F]%" marks "${args}")
foreach(mark ${marks})
  string(SUBSTRING "${mark}" 6 2 hex)
  math(EXPR code "0x${hex}")
  string(ASCII ${code} byte)
  string(REPLACE "${mark}" "${byte}" args "${args}")
endforeach()
string(REPLACE "|" ";" args "${args}")
string(REPLACE "|" ";" expected "${WORDS}")
set(input)
if(INPUT)
  set(input INPUT_FILE ${INPUT})
endif()
if(NOT VOICE)
  set(VOICE fixvox)
endif()
string(REPLACE "|" ";" wrap "${WRAP}")
run(${wrap} ${STTSREAD} --session ${SESSION} --voice ${VOICE} --events ${args} ${input})
expect_status("sttsread ${ARGS}" 0)
words_of("${RUN_OUT}" words)
if(NOT words STREQUAL expected)
  fail("sttsread ${ARGS}: words \"${words}\", not \"${expected}\"")
endif()
if(ERR)
  expect_match("sttsread ${ARGS}" "${RUN_ERR}" "${ERR}")
endif()
if(LINE)
  expect_match("sttsread --voice ${VOICE} ${ARGS}" "${RUN_OUT}" "(^|\n)${LINE}\n")
endif()

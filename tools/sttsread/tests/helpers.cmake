# What the tests of sttsread share: running the program, checking what it
# printed and reading a WAV file's header.

# Runs the command; RUN_STATUS, RUN_OUT and RUN_ERR receive its exit status,
# standard output and standard error. INPUT_FILE (optional) is its
# standard input.
function(run)
  cmake_parse_arguments(R "" "INPUT_FILE" "" ${ARGN})
  set(input)
  if(R_INPUT_FILE)
    set(input INPUT_FILE ${R_INPUT_FILE})
  endif()
  execute_process(COMMAND ${R_UNPARSED_ARGUMENTS} ${input}
                  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(RUN_STATUS "${status}" PARENT_SCOPE)
  set(RUN_OUT "${out}" PARENT_SCOPE)
  set(RUN_ERR "${err}" PARENT_SCOPE)
endfunction()

function(fail what)
  message(FATAL_ERROR "${what}\nstatus: ${RUN_STATUS}\nout: ${RUN_OUT}\nerr: ${RUN_ERR}")
endfunction()

function(expect_status what expected)
  if(NOT RUN_STATUS STREQUAL expected)
    fail("${what}: exit status ${RUN_STATUS}, not ${expected}")
  endif()
endfunction()

function(expect_match what text pattern)
  if(NOT text MATCHES "${pattern}")
    fail("${what}: no match for ${pattern}")
  endif()
endfunction()

function(expect_no_match what text pattern)
  if(text MATCHES "${pattern}")
    fail("${what}: unexpected match for ${pattern}: ${CMAKE_MATCH_0}")
  endif()
endfunction()

# The words of the word events sttsread --events printed, as a list.
function(words_of out result)
  string(REGEX MATCHALL "\nword: [^\n]* = " lines "\n${out}")
  set(words)
  foreach(line ${lines})
    string(REGEX REPLACE "\nword: (.*) = " "\\1" word "${line}")
    list(APPEND words "${word}")
  endforeach()
  set(${result} "${words}" PARENT_SCOPE)
endfunction()

# The little-endian number of size bytes at offset of a file's hex text.
function(number_at hex offset size result)
  set(value 0)
  math(EXPR last "${offset} + ${size} - 1")
  foreach(byte RANGE ${last} ${offset} -1)
    math(EXPR at "${byte} * 2")
    string(SUBSTRING "${hex}" ${at} 2 digits)
    math(EXPR value "${value} * 256 + 0x${digits}")
  endforeach()
  set(${result} ${value} PARENT_SCOPE)
endfunction()

function(text_at hex offset size result)
  math(EXPR at "${offset} * 2")
  math(EXPR length "${size} * 2")
  string(SUBSTRING "${hex}" ${at} ${length} digits)
  set(${result} ${digits} PARENT_SCOPE)
endfunction()

# Checks that file is a whole WAV file of one data chunk after an 18-byte
# format chunk: RIFF and data sizes that match the file's size (a data chunk
# of an odd size is followed by a pad byte). WAV_FORMAT
# receives the format chunk's fields (tag, channels, rate, bytes a second,
# block align, bits) and WAV_DATA the data chunk's size.
function(read_wav file)
  file(SIZE ${file} size)
  # The header only: a stopped long reading leaves megabytes of speech.
  file(READ ${file} hex LIMIT 46 HEX)
  text_at("${hex}" 0 4 riff)
  text_at("${hex}" 8 8 form)
  if(NOT riff STREQUAL "52494646" OR NOT form STREQUAL "57415645666d7420")
    fail("${file} does not start with RIFF, WAVE and fmt : ${riff} ${form}")
  endif()
  number_at("${hex}" 4 4 riffSize)
  math(EXPR expected "${size} - 8")
  if(NOT riffSize EQUAL expected)
    fail("${file}: RIFF size ${riffSize}, file size ${size}")
  endif()
  number_at("${hex}" 16 4 formatSize)
  if(NOT formatSize EQUAL 18)
    fail("${file}: format chunk of ${formatSize} bytes")
  endif()
  set(format)
  foreach(field 20:2 22:2 24:4 28:4 32:2 34:2)
    string(REPLACE ":" ";" field "${field}")
    number_at("${hex}" ${field} value)
    list(APPEND format ${value})
  endforeach()
  text_at("${hex}" 38 4 data)
  if(NOT data STREQUAL "64617461")
    fail("${file}: no data chunk at byte 38: ${data}")
  endif()
  number_at("${hex}" 42 4 dataSize)
  math(EXPR expected "46 + ${dataSize} + ${dataSize} % 2")
  if(NOT size EQUAL expected)
    fail("${file}: ${size} bytes after a data chunk of ${dataSize}")
  endif()
  set(WAV_FORMAT "${format}" PARENT_SCOPE)
  set(WAV_DATA ${dataSize} PARENT_SCOPE)
endfunction()

# Sends stop signals to sttsread as a user's shell, `timeout` or a
# process-group kill would and checks the exit status of 128 + the signal.
# MODE=reading: SIGTERM while a long text is spoken into a WAV file, which
# must then be a whole WAV file of the speech written so far.
# MODE=twice: two SIGTERMs at once (the second ends sttsread at once), three
# times over: the WAV file must still be whole, its header saying what it
# holds.
# MODE=waiting: SIGTERM while sttsread waits for its standard input, before
# anything is open: it ends at once.
# MODE=fifo: SIGTERM while the sound file is a FIFO that no one reads: the
# open gives up, and the FIFO stays.
# MODE=address: SIGINT while an address that never answers is copied: the
# copy gives up and leaves nothing in the temporary folder, and no speech
# was written, so no sound file takes the target's place.
# Called with -DSTTSREAD=<program> -DSESSION=<session file> -DWORK=<folder>
# -DMODE=<mode> (and -DSERVER=<http-test-server> for MODE=address). Each wait
# has a bound far above what a stop takes, so that nothing hangs; the shell
# scripts hold no semicolon, which would split the command.
include(${CMAKE_CURRENT_LIST_DIR}/helpers.cmake)

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/tmp)
set(wav ${WORK}/out.wav)
# Waits for $pid to end, at most 10 s, then prints its status.
set(wait_for_end [=[
tries=0
while kill -0 $pid 2>/dev/null
do
  tries=$((tries + 1))
  if [ $tries -gt 100 ]
  then
    kill -KILL $pid
    echo "still blocked"
  fi
  sleep 0.1
done
wait $pid
echo "status $?"
]=])
# The bytes of speech written so far: the reading writes into a file without
# a name in out.wav's folder until it ends (a name "#INODE (deleted)" among
# sttsread's descriptors), or into a hidden file beside out.wav where the
# file system has no unnamed files.
set(written [=[
written() {
  for f in /proc/$pid/fd/*
  do
    if readlink "$f" 2>/dev/null | grep -q "^$work/#.* (deleted)\$"
    then
      stat -L -c %s "$f"
      return
    fi
  done
  for f in "$work"/.out.wav.*.wav
  do
    if [ -f "$f" ]
    then
      stat -c %s "$f"
      return
    fi
  done
  echo 0
}
]=])
# Starts a long reading and waits for speech past the WAV header (46 bytes).
set(start_reading [=[
"$1" --session "$2" --voice fixvox --file "$3/long.txt" --out "$3/out.wav" & pid=$!
work="$3"
tries=0
while [ "$(written)" -le 46 ]
do
  tries=$((tries + 1))
  if [ $tries -gt 6000 ]
  then
    kill -KILL $pid
    echo "no speech was written"
    exit 0
  fi
  sleep 0.01
done
]=])
set(run_env ${CMAKE_COMMAND} -E env TMP=${WORK}/tmp TMPDIR=${WORK}/tmp)
set(expected 143)
if(MODE STREQUAL "reading" OR MODE STREQUAL "twice")
  string(REPEAT "Hola, buenos dias. El tren sale a las ocho. " 4000 text)
  file(WRITE ${WORK}/long.txt "${text}")
  set(kill "kill -TERM $pid\n")
  if(MODE STREQUAL "twice")
    set(kill "kill -TERM $pid\nkill -TERM $pid\n")
  endif()
  set(script "${written}${start_reading}${kill}${wait_for_end}")
elseif(MODE STREQUAL "waiting")
  set(script [=[
mkfifo "$3/in"
"$1" --session "$2" --voice fixvox --file - --out "$3/out.wav" < "$3/in" & pid=$!
exec 4> "$3/in"
sleep 0.2
kill -TERM $pid
wait $pid
echo "status $?"
exec 4>&-
]=])
elseif(MODE STREQUAL "fifo")
  set(script "mkfifo \"$3/speech.fifo\"
\"$1\" --session \"$2\" --voice fixvox --text Hola. --out \"$3/speech.fifo\" & pid=$!
sleep 1
kill -TERM $pid
${wait_for_end}if [ -p \"$3/speech.fifo\" ]
then
  echo \"still a FIFO\"
fi
")
elseif(MODE STREQUAL "address")
  # The sound file is open (its header written) before the address is read.
  set(run_env ${run_env} ${SERVER} silent -)
  set(expected 130)
  set(script "${written}\"$1\" --session \"$2\" --voice fixvox --file \"$4\" --out \"$3/out.wav\" & pid=$!
work=\"$3\"
tries=0
while [ \"$(written)\" -lt 46 ] && [ $tries -lt 6000 ]
do
  tries=$((tries + 1))
  sleep 0.01
done
sleep 0.5
kill -INT $pid
${wait_for_end}")
endif()

set(rounds 1)
if(MODE STREQUAL "twice")
  set(rounds 3)
endif()
foreach(round RANGE 1 ${rounds})
  file(REMOVE ${wav})
  run(${run_env} sh -c "${script}" sttsread-signal ${STTSREAD} ${SESSION} ${WORK} %URL%)
  expect_match("signal while ${MODE}" "${RUN_OUT}" "status ${expected}\n")
  expect_no_match("signal while ${MODE}" "${RUN_OUT}" "still blocked|no speech was written")
  if(MODE STREQUAL "reading" OR MODE STREQUAL "twice")
    read_wav(${wav})
    if(WAV_DATA EQUAL 0)
      fail("the stopped reading left no speech")
    endif()
  elseif(MODE STREQUAL "address" AND EXISTS ${wav})
    fail("the stop before any speech left ${wav}")
  elseif(MODE STREQUAL "fifo")
    expect_match("signal while ${MODE}" "${RUN_OUT}" "still a FIFO\n")
  endif()
  file(GLOB left ${WORK}/tmp/* ${WORK}/.out.wav*)
  if(left)
    fail("the stopped reading left ${left}")
  endif()
endforeach()

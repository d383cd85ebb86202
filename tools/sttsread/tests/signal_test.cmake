# Sends SIGTERM to sttsread as a user's shell would and checks the exit
# status of 128 + 15. MODE=reading: the signal comes while a long text is
# spoken into a WAV file, which must then be a whole WAV file of the speech
# written so far. MODE=waiting: the signal comes while sttsread waits for
# its standard input, before anything is open, and ends it at once.
# Called with -DSTTSREAD=<program> -DSESSION=<session file> -DWORK=<folder>
# -DMODE=<reading or waiting>. Each wait has a bound, so that nothing hangs.
# The shell scripts hold no semicolon, which would split the command.
include(${CMAKE_CURRENT_LIST_DIR}/helpers.cmake)

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(wav ${WORK}/out.wav)
if(MODE STREQUAL "reading")
  string(REPEAT "Hola, buenos dias. El tren sale a las ocho. " 4000 text)
  file(WRITE ${WORK}/long.txt "${text}")
  # Waits for speech past the WAV header (46 bytes), then sends the signal.
  set(script [=[
"$1" --session "$2" --voice fixvox --file "$3/long.txt" --out "$3/out.wav" & pid=$!
tries=0
while [ "$(stat -c %s "$3/out.wav" 2>/dev/null || echo 0)" -le 46 ]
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
kill -TERM $pid
wait $pid
echo "status $?"
]=])
else()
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
endif()
run(sh -c "${script}" sttsread-signal ${STTSREAD} ${SESSION} ${WORK})
expect_match("SIGTERM while ${MODE}" "${RUN_OUT}" "status 143\n")
if(MODE STREQUAL "reading")
  read_wav(${wav})
  if(WAV_DATA EQUAL 0)
    fail("the stopped reading left no speech")
  endif()
endif()

# What a user reads when something is amiss: one row per message, each the
# exit status, a pattern of standard error that names the cause, and the
# command line (the failure runner leaves no speech file behind).
# Included by the CMakeLists.txt of sttsread, after sttsread_failure and
# sttsread_bad_argument.

# The default session's row registers the engine in a registry of its own.
add_dependencies(threaded_tests stts-regsvr)

# A mistyped option: the nearest option, and where the usage is.
sttsread_bad_argument(unknown_option_nearest 2
  "sttsread: unknown option --txt \\(did you mean --text\\?\\)\nsttsread: see sttsread --help for the options"
  "--txt|Hola.")
sttsread_bad_argument(unknown_option_short_help 2
  "sttsread: unknown option -h \\(did you mean --help\\?\\)\nsttsread: see sttsread --help" "-h")
sttsread_bad_argument(unexpected_argument 2
  "sttsread: unexpected argument \"Hola\" \\(a text to read goes after --text\\)\nsttsread: see sttsread --help"
  "Hola")
sttsread_bad_argument(unknown_option_far 2 "sttsread: unknown option --zzzzzz\nsttsread: see sttsread --help"
  "--zzzzzz|--text|Hola.")

# ASF takes linear samples: the advice says so, not the folder.
sttsread_failure(asf_coding_mulaw_advice 1 "an ASF file takes linear samples only: give --coding l"
  "--voice|fixvox|--coding|u|--text|Hola.|--out|%WORK%/x.asf" "-DNOT_ERR=existing folder")

# Input of another form to a stage after TOP names its first line.
sttsread_failure(sig_input_unreadable 1
  "Unexpected line \"root:[^\n]*in the input of SIG: a unit block starts with a line BEGIN"
  "--voice|fixvox|--modules|SIG,ACU|--file|${PROJECT_SOURCE_DIR}/testdata/sttsread/passwd.txt|--out|%WORK%/x.wav")

sttsread_failure(fon_input_unreadable 1
  "Unexpected word \"Hola\" in the input of FON: a line is a word, its accent class and its boundary class"
  "--voice|fixvox|--modules|FON,ACU|--file|${PROJECT_SOURCE_DIR}/testdata/sttsread/hola.txt|--out|%WORK%/x.wav")

# An address that redirects: where to, and that redirects are not followed.
sttsread_failure(address_redirects 1
  "Address \"http://127.0.0.1:[0-9]+/hola.txt\" answers with a redirect \\(HTTP 302\\) to \"http://127.0.0.1:9/elsewhere.txt\": redirects are not followed"
  "--voice|fixvox|--file|%URL%|--out|%WORK%/x.wav" "-DNOT_ERR=zero bytes"
  "-DWRAP=$<TARGET_FILE:http-test-server>|redirect|http://127.0.0.1:9/elsewhere.txt")

# No sound device: said so in one line, without the sound library's own
# lines on standard error.
sttsread_failure(sound_device_none 1
  "no sound device \\([^\n]*nosuchdevice[^\n]*\\)\n.*sttsread: opening the sound device failed"
  "--voice|fixvox|--text|Hola.|--play" "-DENV=STTS_WAVEOUT=nosuchdevice" "-DNOT_ERR=ALSA lib|busy")

# The events carry the text as it was written, never the engine's tags.
sttsread_test(sttsread_shown_events shown_events_test.cmake)
# Numbered outputs name the files written.
sttsread_test(sttsread_numbered_names numbered_test.cmake)

# The registry's default session, registered with the engine's own folder,
# which holds no voices: that folder is named, not a missing session.
sttsread_failure(default_session_without_voices 1
  "sttsread: the default session's folder [^\n]*/lib/ holds no voices \\(error 0x[0-9A-F]+\\): write the voices there, or give --session FILE"
  "--voices" -DNO_SESSION=1 "-DENV=STTS_REGISTRY=%WORK%/registry.db" "-DNOT_ERR=no session"
  "-DWRAP=sh|-c|$<TARGET_FILE:stts-regsvr> $<TARGET_FILE:SonTTS6> >/dev/null 2>&1 && exec \"$0\" \"$@\"")

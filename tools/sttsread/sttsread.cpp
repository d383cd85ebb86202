// sttsread: the engine from the command line, through its C interface only.
// It opens a session from the file named by --session, else from the
// engine's default source (STTS_DEFAULTSESSION, else the registry's default
// section), lists the session's voices or reads a text through the pipeline
// (with a voice of its choice, into a sound file or onto the sound device
// when asked) and reports the events it raises.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>
#include "stts.h"

namespace {

// The arguments become one Request, a session is opened for it, and the request then either lists
// the voices as a table or reads the text once per destination, while a callback prints each event
// as it arrives. Handles nest as session, instance, voice, and are given back in the reverse
// order. A failing step travels up as an SNVResult next to a phrase saying what was being done.
// The exit status is 0 for success, 2 for a wrong command line and 1 for a failure after that.
constexpr size_t kAnswerSize = 64 * 1024;

// The stream decides the exit status too: help that was asked for goes to stdout and gives 0, a
// wrong command line goes to stderr and gives 2. Callers can therefore return the result directly.
int usage(FILE* to) {
    std::fprintf(to,
                 "usage: sttsread [--session FILE] --voices\n"
                 "       sttsread [--session FILE] [--voice NAME [--rate HZ] [--coding C]] [--out FILE]\n"
                 "                [--play] --text TEXT | --file FILE\n"
                 "       sttsread --version | --help\n"
                 "\n"
                 "  --session FILE  read the session from FILE instead of the default source\n"
                 "                  (STTS_DEFAULTSESSION, else the registry's default section)\n"
                 "  --voices        list the voices: speaker, language, gender, rates and codings,\n"
                 "                  description\n"
                 "  --text TEXT     read TEXT (UTF-8) and print the events it raises\n"
                 "  --file FILE     read the text of FILE (its coding detected) likewise\n"
                 "  --voice NAME    read with the voice NAME\n"
                 "  --rate HZ       the voice's sample rate (default 16000)\n"
                 "  --coding C      the voice's coding: l linear, a A-law, u mu-law (default l)\n"
                 "  --out FILE      speak into FILE: a WAV file when its name ends with .wav,\n"
                 "                  raw samples otherwise\n"
                 "  --play          play the speech on the sound device as it is made, the events\n"
                 "                  timed to the playing (STTS_WAVEOUT chooses the device: \"null\"\n"
                 "                  or an ALSA device name); with --out the text is read twice:\n"
                 "                  into the file first, then aloud\n"
                 "  --version       print the engine's version\n"
                 "  --help          print this text\n");
    return to == stdout ? 0 : 2;
}

// Empty parts are kept, so "a;;b" gives three parts and an empty text gives one empty part. The
// result is never an empty vector.
std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t end; (end = text.find(separator, start)) != std::string::npos; start = end + 1) {
        parts.push_back(text.substr(start, end - start));
    }
    parts.push_back(text.substr(start));
    return parts;
}

// The answer of a catalogue query, empty when nothing answers.
std::string query(ttsHandleType session, const char* keys, const std::string& condition) {
    std::vector<char> answer(kAnswerSize, 0);
    // A failure and an answer without content both become an empty string. A caller that must
    // explain the difference asks ttsGetError, as listVoices does.
    if (ttsQuery(session, keys, condition.c_str(), answer.data(), kAnswerSize, 0) <= 0) return {};
    // The conversion to std::string copies up to the first zero byte, before the buffer goes away.
    return answer.data();
}

std::string codingName(const std::string& coding) {
    if (coding == TTS_AUDIO_LINEAR) return "linear";
    if (coding == TTS_AUDIO_ALAW) return "A-law";
    if (coding == TTS_AUDIO_MULAW) return "mu-law";
    return coding;
}

// "16000.l,16000.a,8000.u" as "8000 Hz mu-law; 16000 Hz linear, A-law":
// rates rising, codings in the order linear, A-law, mu-law, then others.
std::string ratesAndCodings(const std::string& list) {
    // Keys are numbers so that 8000 sorts before 16000; as text, "16000" would come first.
    std::map<unsigned long, std::vector<std::string>> byRate;
    for (const std::string& token : split(list, ',')) {
        const size_t dot = token.find('.');
        // This also drops the single empty part that split gives for an empty list, so a voice
        // without an answer gets an empty column.
        if (dot == std::string::npos) continue;
        // strtoul stops at the dot: "16000.l" files the coding "l" under 16000. The codings of one
        // rate stay in list order here and are put in order below.
        byRate[std::strtoul(token.c_str(), nullptr, 10)].push_back(token.substr(dot + 1));
    }
    std::string text;
    for (auto& [rate, codings] : byRate) {
        std::string named;
        // The known codings are the outer loop, so their order here decides the order printed,
        // whatever order the list had.
        for (const char* known : {TTS_AUDIO_LINEAR, TTS_AUDIO_ALAW, TTS_AUDIO_MULAW}) {
            for (const std::string& c : codings) {
                if (c == known) named += (named.empty() ? "" : ", ") + codingName(c);
            }
        }
        // Codings outside the known three follow under their own names, in list order.
        for (const std::string& c : codings) {
            if (c != TTS_AUDIO_LINEAR && c != TTS_AUDIO_ALAW && c != TTS_AUDIO_MULAW)
                named += (named.empty() ? "" : ", ") + c;
        }
        text += (text.empty() ? "" : "; ") + std::to_string(rate) + " Hz " + named;
    }
    return text;
}

// One row of the table. listVoices indexes all five columns, so describe must have filled them
// before a row is measured or printed.
struct VoiceLine {
    std::vector<std::string> columns;  // speaker, language, gender, rates and codings, description
};

// On false the message is already on stderr and the line is left as it was.
bool describe(ttsHandleType session, const std::string& speaker, VoiceLine* line) {
    std::vector<std::string> values =
        split(query(session, "Language,Gender,FrequencyAndCoding", "Speaker=" + speaker), ';');
    // A failed query yields one part and a longer answer could yield more; exactly three keeps the
    // indexing below within bounds and shows what is lacking as empty.
    values.resize(3);
    char description[TTS_TEXT_SIZE] = "";
    if (ttsGetDescription(session, speaker.c_str(), description) != TTS_OK) {
        // No newline is added, because the engine's error text is taken to end with its own;
        // failed relies on the same.
        std::fprintf(stderr, "sttsread: %s", ttsGetError(session));
        return false;
    }
    line->columns = {speaker, values[0], values[1], ratesAndCodings(values[2]), description};
    return true;
}

int listVoices(ttsHandleType session) {
    const std::string speakers = query(session, "Speaker", "*");
    if (speakers.empty()) {
        const char* why = ttsGetError(session);
        // The first %s is either the separator before the engine's reason or, when there is no
        // reason, the newline that ends the message.
        std::fprintf(stderr, "sttsread: the session has no voices%s%s", why[0] ? ": " : "\n", why);
        return 1;
    }
    // All voices are described before anything is printed, since the widths need every row. A
    // voice that fails thus leaves no half table on stdout.
    std::vector<VoiceLine> lines;
    for (const std::string& speaker : split(speakers, ';')) {
        lines.emplace_back();
        if (!describe(session, speaker, &lines.back())) return 1;
    }
    // Only the first four columns are padded; the description ends the line and needs no width.
    std::vector<size_t> widths(4, 0);
    for (const VoiceLine& line : lines) {
        for (size_t c = 0; c < widths.size(); ++c) widths[c] = std::max(widths[c], line.columns[c].size());
    }
    for (const VoiceLine& line : lines) {
        for (size_t c = 0; c < widths.size(); ++c) {
            std::printf("%-*s  ", static_cast<int>(widths[c]), line.columns[c].c_str());
        }
        std::printf("%s\n", line.columns[4].c_str());
    }
    return 0;
}

int printVersion() {
    char version[TTS_VERSION_INFO_SIZE];
    if (ttsGetVersionInfo(version) != TTS_OK) return 1;
    std::printf("%s\n", version);
    return 0;
}

// The event number is the index, so the order of the names must follow the numbering of the
// TTSEVT_ constants. The table holds 20 names; numbers from 20 up are called "event".
const char* eventName(uint32_t event) {
    static const char* const names[] = {"bookmark", "data",     "audio start", "end of speech", "free space",
                                        "overflow", "error",    "pause",       "resume",        "position",
                                        "tag",      "not sent", "phonemes",    "trace",         "word transcription",
                                        "text",     "sentence", "audio",       "voice change",  "language change"};
    return event < sizeof names / sizeof names[0] ? names[event] : "event";
}

// Events whose parameter is a text; the others carry a number.
bool carriesText(uint32_t event) {
    // reportEvent casts the parameter to a character pointer on the strength of this list, so an
    // event that carries a number must not be added to it.
    return event == TTSEVT_ERROR || event == TTSEVT_TAG || event == TTSEVT_TRACE || event == TTSEVT_WORDTRANSCRIPTION ||
           event == TTSEVT_VOICECHANGE || event == TTSEVT_LANGUAGECHANGE;
}

// The audio that the data events carried.
struct AudioTotal {
    unsigned long bytes = 0;
    unsigned long milliseconds = 0;
};

// The engine calls this for each event, with the user value readText registered. A data or text
// event whose parameter is 0 takes the last branch and is printed as the number 0, so no null
// pointer is followed.
int32_t TTSAPI reportEvent(uint32_t event, uintptr_t param, intptr_t user) {
    if (event == TTSEVT_DATA && param) {
        const auto* block = reinterpret_cast<const ttsAudioBlock*>(param);
        // The user value is the address of the AudioTotal of the current read, as set in readText.
        auto* total = reinterpret_cast<AudioTotal*>(user);
        total->bytes += block->bytes;
        total->milliseconds += block->duration;
        std::printf("data: %u bytes, %u ms\n", block->bytes, static_cast<unsigned>(block->duration));
    } else if (carriesText(event) && param) {
        std::printf("%s: %s", eventName(event), reinterpret_cast<const char*>(param));
        const size_t n = std::strlen(reinterpret_cast<const char*>(param));
        // A newline is added only where the text lacks one. The test for an empty text comes
        // first, as n - 1 would wrap round for n = 0.
        if (n == 0 || reinterpret_cast<const char*>(param)[n - 1] != '\n') std::printf("\n");
    } else {
        std::printf("%s: %lu\n", eventName(event), static_cast<unsigned long>(param));
    }
    // Output into a pipe or a file is buffered in blocks; flushing per event lets whoever reads it
    // see each event when it happens.
    std::fflush(stdout);
    return 0;
}

// The handle supplies the error text, so it is the object the failing call worked on, or the
// session when no instance could be made. The result is always 1, ready to be used as the exit
// status.
int failed(const char* what, ttsHandleType handle, SNVResult r) {
    std::fprintf(stderr, "sttsread: %s failed (error 0x%08X): %s", what, static_cast<unsigned>(r), ttsGetError(handle));
    return 1;
}

// The pointers refer to argv or to literals and own nothing. The action is the option as typed,
// compared with strcmp later; text holds the file's name when the action is --file. A null source
// means the default source.
struct Request {
    const char* source = nullptr;
    const char* action = nullptr;
    const char* text = nullptr;
    const char* voice = nullptr;
    unsigned long rate = 16000;
    const char* coding = TTS_AUDIO_LINEAR;
    const char* out = nullptr;
    bool play = false;
};

// Where one read of the text goes: a destination library and its parameter.
struct Destination {
    const char* library;
    const char* parameter;
    const char* what;
};

// The reads a request asks for, in order: into the file, then aloud; a
// single read into no destination when it names neither.
std::vector<Destination> destinationsOf(const Request& request) {
    std::vector<Destination> reads;
    if (request.out) reads.push_back({"SonAudioFile", request.out, "opening the sound file"});
    if (request.play) reads.push_back({"SonAudioBoard", "", "opening the sound device"});
    // The entry of null pointers keeps the loop in readText running once, and its null library
    // tells readInto to set no audio.
    if (reads.empty()) reads.push_back({nullptr, nullptr, nullptr});
    return reads;
}

// The voice the request names, on the instance.
SNVResult prepare(ttsHandleType instance, const Request& request, ttsHandleType* voice, const char** what) {
    // The phrase is set before each call, so that on failure it names the step that failed. If
    // activation fails, the voice is already open and readText deletes it. Without --voice nothing
    // happens, and the rate has no effect.
    if (request.voice) {
        *what = "opening the voice";
        if (SNVResult r =
                ttsNewVoice(voice, instance, request.voice, static_cast<uint32_t>(request.rate), request.coding)) {
            return r;
        }
        *what = "activating the voice";
        if (SNVResult r = ttsActivateVoice(*voice)) return r;
    }
    return TTS_OK;
}

// One blocking read into the destination, so that every event has arrived
// when the call returns: a sound device has played the text by then.
SNVResult readInto(ttsHandleType instance, const Request& request, const Destination& to, const char** what) {
    if (to.library) {
        *what = to.what;
        // The destination gets the same coding the voice was opened with.
        if (SNVResult r = ttsSetAudio(instance, to.library, to.parameter, request.coding, 0)) return r;
    }
    *what = "reading";
    // Only --text and --file get this far. The choice settles both how the text argument is taken
    // and its coding: detected for a file, UTF-8 for the command line.
    const bool file = std::strcmp(request.action, "--file") == 0;
    return ttsRead(instance, request.text, file ? TTS_INPUT_FILE : TTS_INPUT_BUFFER,
                   file ? TTS_CODING_DETECT : TTS_CODING_UTF8, TTS_READING_DEFAULT, TTS_PROCESSING_BLOCKING);
}

// Reads a text (or the file named by it) into each destination asked for.
// A sound file is complete once the instance turns to the next destination
// or is deleted.
int readText(ttsHandleType session, const Request& request) {
    ttsHandleType instance = nullptr;
    if (SNVResult r = ttsNewInstance(&instance, session, nullptr)) return failed("opening an instance", session, r);
    int status = 0;
    ttsHandleType voice = nullptr;
    const char* what = "registering the callback";
    for (const Destination& to : destinationsOf(request)) {
        AudioTotal total;
        // Registered anew for each read, because the user value is the address of this pass's
        // total, which starts from zero.
        SNVResult r = ttsRegisterCallback(instance, reinterpret_cast<void*>(&reportEvent),
                                          reinterpret_cast<intptr_t>(&total), TTS_CALLBACK_FUNCTION);
        // The voice is opened in the first pass and kept for the second, so a request with --out
        // and --play opens it once.
        if (r == TTS_OK && !voice) r = prepare(instance, request, &voice, &what);
        if (r == TTS_OK) r = readInto(instance, request, to, &what);
        if (r != TTS_OK) {
            status = failed(what, instance, r);
            // A failed read into the file also cancels the playing, but the handles below are
            // still given back.
            break;
        }
        std::printf("total: %lu bytes, %lu ms\n", total.bytes, total.milliseconds);
    }
    if (voice) ttsDeleteVoice(voice);
    // A failure here turns a successful reading into an error, since closing the instance is what
    // completes a sound file.
    if (SNVResult d = ttsDeleteInstance(instance)) status = failed("closing the instance", instance, d);
    return status;
}

int withSession(const Request& request) {
    ttsHandleType session = nullptr;
    // The engine has written why a session cannot be made to its log.
    if (SNVResult r = ttsNewSession(&session, request.source)) {
        std::fprintf(stderr, "sttsread: no session from %s (error 0x%08X)\n",
                     request.source ? request.source : "the default source", static_cast<unsigned>(r));
        return 1;
    }
    const int status = std::strcmp(request.action, "--voices") == 0 ? listVoices(session) : readText(session, request);
    // The session is closed whether or not the action succeeded, and a failure to close replaces
    // its status with 1.
    if (SNVResult r = ttsDeleteSession(session)) {
        std::fprintf(stderr, "sttsread: closing the session failed (error 0x%08X)\n", static_cast<unsigned>(r));
        return 1;
    }
    return status;
}

}  // namespace

// The options that take a value, with what the value is called.
const char* valueOf(const std::string& option) {
    // Each option for which main reads a following argument must be listed here: main's check for
    // a missing value depends on it. Null means that the option takes no value or is unknown.
    static const std::map<std::string, const char*> kValues = {
        {"--session", "a file name"}, {"--text", "a text"},     {"--file", "a file name"}, {"--voice", "a voice name"},
        {"--rate", "a sample rate"},  {"--coding", "a coding"}, {"--out", "a file name"}};
    const auto found = kValues.find(option);
    return found == kValues.end() ? nullptr : found->second;
}

int main(int argc, char** argv) {
    Request request;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const char* value = valueOf(arg);
        // Checked once for all options, so the branches below can take argv[++i] without running
        // past the end.
        if (value && i + 1 == argc) {
            std::fprintf(stderr, "sttsread: %s needs %s\n", argv[i], value);
            return usage(stderr);
        }
        if (arg == "--session") {
            request.source = argv[++i];
        } else if (arg == "--voice") {
            request.voice = argv[++i];
        } else if (arg == "--rate") {
            char* end = nullptr;
            request.rate = std::strtoul(argv[++i], &end, 10);
            // "16k" stops at the k and is refused; a value without digits converts to 0 or leaves
            // text over, and is refused too.
            if (*end || request.rate == 0) {
                std::fprintf(stderr, "sttsread: --rate needs a sample rate, not %s\n", argv[i]);
                return usage(stderr);
            }
        } else if (arg == "--coding") {
            request.coding = argv[++i];
        } else if (arg == "--out") {
            request.out = argv[++i];
        } else if (arg == "--play") {
            request.play = true;
        } else if (arg == "--text" || arg == "--file" || arg == "--voices" || arg == "--version" || arg == "--help") {
            // One action per run: a second one is a usage error, even --help after --text. Other
            // options may be repeated, and the last one counts.
            if (request.action) return usage(stderr);
            request.action = argv[i];
            // Of these actions only --text and --file have a value, so the others leave the next
            // argument alone.
            if (value) request.text = argv[++i];
        } else {
            std::fprintf(stderr, "sttsread: unknown option %s\n", argv[i]);
            return usage(stderr);
        }
    }
    if (!request.action) return usage(stderr);
    // Help and version are answered without a session, but only after the whole command line was
    // accepted: an unknown option after --help still gives status 2.
    if (std::strcmp(request.action, "--help") == 0) return usage(stdout);
    if (std::strcmp(request.action, "--version") == 0) return printVersion();
    return withSession(request);
}

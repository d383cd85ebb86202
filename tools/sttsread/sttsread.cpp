// sttsread: the engine from the command line, through its C interface only.
// It opens a session from the file named by --session, else from the
// engine's default source (STTS_DEFAULTSESSION, else the registry's default
// section), lists the session's voices or reads a text through the pipeline
// and reports the events it raises.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>
#include "stts.h"

namespace {

constexpr size_t kAnswerSize = 64 * 1024;

int usage(FILE* to) {
    std::fprintf(to,
                 "usage: sttsread [--session FILE] --voices\n"
                 "       sttsread [--session FILE] --text TEXT | --file FILE\n"
                 "       sttsread --version | --help\n"
                 "\n"
                 "  --session FILE  read the session from FILE instead of the default source\n"
                 "                  (STTS_DEFAULTSESSION, else the registry's default section)\n"
                 "  --voices        list the voices: speaker, language, gender, rates and codings,\n"
                 "                  description\n"
                 "  --text TEXT     read TEXT (UTF-8) and print the events it raises\n"
                 "  --file FILE     read the text of FILE (its coding detected) likewise\n"
                 "  --version       print the engine's version\n"
                 "  --help          print this text\n");
    return to == stdout ? 0 : 2;
}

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
    if (ttsQuery(session, keys, condition.c_str(), answer.data(), kAnswerSize, 0) <= 0) return {};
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
    std::map<unsigned long, std::vector<std::string>> byRate;
    for (const std::string& token : split(list, ',')) {
        const size_t dot = token.find('.');
        if (dot == std::string::npos) continue;
        byRate[std::strtoul(token.c_str(), nullptr, 10)].push_back(token.substr(dot + 1));
    }
    std::string text;
    for (auto& [rate, codings] : byRate) {
        std::string named;
        for (const char* known : {TTS_AUDIO_LINEAR, TTS_AUDIO_ALAW, TTS_AUDIO_MULAW}) {
            for (const std::string& c : codings) {
                if (c == known) named += (named.empty() ? "" : ", ") + codingName(c);
            }
        }
        for (const std::string& c : codings) {
            if (c != TTS_AUDIO_LINEAR && c != TTS_AUDIO_ALAW && c != TTS_AUDIO_MULAW)
                named += (named.empty() ? "" : ", ") + c;
        }
        text += (text.empty() ? "" : "; ") + std::to_string(rate) + " Hz " + named;
    }
    return text;
}

struct VoiceLine {
    std::vector<std::string> columns;  // speaker, language, gender, rates and codings, description
};

bool describe(ttsHandleType session, const std::string& speaker, VoiceLine* line) {
    std::vector<std::string> values = split(query(session, "Language,Gender,FrequencyAndCoding",
                                                  "Speaker=" + speaker), ';');
    values.resize(3);
    char description[TTS_TEXT_SIZE] = "";
    if (ttsGetDescription(session, speaker.c_str(), description) != TTS_OK) {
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
        std::fprintf(stderr, "sttsread: the session has no voices%s%s", why[0] ? ": " : "\n", why);
        return 1;
    }
    std::vector<VoiceLine> lines;
    for (const std::string& speaker : split(speakers, ';')) {
        lines.emplace_back();
        if (!describe(session, speaker, &lines.back())) return 1;
    }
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

const char* eventName(uint32_t event) {
    static const char* const names[] = {
        "bookmark", "data", "audio start", "end of speech", "free space", "overflow", "error",
        "pause", "resume", "position", "tag", "not sent", "phonemes", "trace",
        "word transcription", "text", "sentence", "audio", "voice change", "language change"};
    return event < sizeof names / sizeof names[0] ? names[event] : "event";
}

// Events whose parameter is a text; the others carry a number.
bool carriesText(uint32_t event) {
    return event == TTSEVT_ERROR || event == TTSEVT_TAG || event == TTSEVT_TRACE ||
           event == TTSEVT_WORDTRANSCRIPTION || event == TTSEVT_VOICECHANGE || event == TTSEVT_LANGUAGECHANGE;
}

int32_t TTSAPI reportEvent(uint32_t event, uintptr_t param, intptr_t) {
    if (carriesText(event) && param) {
        std::printf("%s: %s", eventName(event), reinterpret_cast<const char*>(param));
        const size_t n = std::strlen(reinterpret_cast<const char*>(param));
        if (n == 0 || reinterpret_cast<const char*>(param)[n - 1] != '\n') std::printf("\n");
    } else {
        std::printf("%s: %lu\n", eventName(event), static_cast<unsigned long>(param));
    }
    std::fflush(stdout);
    return 0;
}

int failed(const char* what, ttsHandleType handle, SNVResult r) {
    std::fprintf(stderr, "sttsread: %s failed (error 0x%08X): %s", what, static_cast<unsigned>(r), ttsGetError(handle));
    return 1;
}

// Reads a text (or the file named by it) with a blocking read, so that every
// event has arrived when the call returns.
int readText(ttsHandleType session, const char* text, bool file) {
    ttsHandleType instance = nullptr;
    if (SNVResult r = ttsNewInstance(&instance, session, nullptr)) return failed("opening an instance", session, r);
    int status = 0;
    SNVResult r = ttsRegisterCallback(instance, reinterpret_cast<void*>(&reportEvent), 0, TTS_CALLBACK_FUNCTION);
    if (r == TTS_OK) {
        r = ttsRead(instance, text, file ? TTS_INPUT_FILE : TTS_INPUT_BUFFER,
                    file ? TTS_CODING_DETECT : TTS_CODING_UTF8, TTS_READING_DEFAULT, TTS_PROCESSING_BLOCKING);
    }
    if (r != TTS_OK) status = failed("reading", instance, r);
    if (SNVResult d = ttsDeleteInstance(instance)) status = failed("closing the instance", instance, d);
    return status;
}

struct Request {
    const char* source = nullptr;
    const char* action = nullptr;
    const char* text = nullptr;
};

int withSession(const Request& request) {
    ttsHandleType session = nullptr;
    // The engine has written why a session cannot be made to its log.
    if (SNVResult r = ttsNewSession(&session, request.source)) {
        std::fprintf(stderr, "sttsread: no session from %s (error 0x%08X)\n",
                     request.source ? request.source : "the default source", static_cast<unsigned>(r));
        return 1;
    }
    const int status = std::strcmp(request.action, "--voices") == 0
                           ? listVoices(session)
                           : readText(session, request.text, std::strcmp(request.action, "--file") == 0);
    if (SNVResult r = ttsDeleteSession(session)) {
        std::fprintf(stderr, "sttsread: closing the session failed (error 0x%08X)\n", static_cast<unsigned>(r));
        return 1;
    }
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    Request request;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool takesValue = arg == "--session" || arg == "--text" || arg == "--file";
        if (takesValue && i + 1 == argc) {
            std::fprintf(stderr, "sttsread: %s needs %s\n", argv[i], arg == "--text" ? "a text" : "a file name");
            return usage(stderr);
        }
        if (arg == "--session") {
            request.source = argv[++i];
        } else if (takesValue || arg == "--voices" || arg == "--version" || arg == "--help") {
            if (request.action) return usage(stderr);
            request.action = argv[i];
            if (takesValue) request.text = argv[++i];
        } else {
            std::fprintf(stderr, "sttsread: unknown option %s\n", argv[i]);
            return usage(stderr);
        }
    }
    if (!request.action) return usage(stderr);
    if (std::strcmp(request.action, "--help") == 0) return usage(stdout);
    if (std::strcmp(request.action, "--version") == 0) return printVersion();
    return withSession(request);
}

// sttsread: the engine from the command line, through its C interface only
// (and the platform layer's process stop, by which a signal ends the waits
// of the engine's plug-ins).
// It opens a session from the file named by --session, else from the
// engine's default source (STTS_DEFAULTSESSION, else the registry's default
// section), lists the session's voices or reads a text through the pipeline
// with a voice (into a sound file or onto the sound device when asked),
// printing the errors and, on request, the events of the reading.
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>
#include "input.h"
#include "options.h"
#include "reading.h"
#include "snv/snvdefs.h"
#include "stop_signals.h"
#include "stts.h"
#include "voices.h"

namespace {

using namespace sttsread;

int printVersion() {
    char version[TTS_VERSION_INFO_SIZE];
    if (ttsGetVersionInfo(version) != TTS_OK) return 1;
    std::printf("%s\n", version);
    return 0;
}

// The folder a session source names for its voices; empty when it names
// none.
std::string dataPathOf(const std::string& source) {
    char dataPath[TTS_TEXT_SIZE] = "";
    if (ttsLoadConfigurationParam(source.c_str(), "DataPath", dataPath) != TTS_OK) return {};
    return dataPath;
}

// What to do about a session that cannot be opened (the engine has said why
// in its own words).
std::string sessionAdvice(const std::string& source, SNVResult r) {
    const bool registry = source.empty() || source[0] == '[';
    switch (r) {
        case SNV_ERR_SOURCE: return "name a session file that exists and is not empty";
        case SNV_ERR_NO_DATAPATH:
            return registry ? "give --session FILE or set STTS_DEFAULTSESSION, or register the engine with stts-regsvr"
                            : "add a line \"DataPath = FOLDER\" naming the folder of the voices";
        case SNV_ERR_NO_VOICES:
            return "its DataPath " + dataPathOf(source) +
                   " holds no voices: write the test voices there with mkvoice, or name the folder of the voices in "
                   "DataPath";
        default: return "check the session's lines";
    }
}

void reportNoSession(const char* source, SNVResult r) {
    const char* fromEnvironment = std::getenv("STTS_DEFAULTSESSION");
    const std::string named = source ? source : (fromEnvironment ? fromEnvironment : "");
    if (named.empty() && r == SNV_ERR_NO_VOICES) {
        // The registry's default session was found: its folder is what fails.
        std::fprintf(stderr,
                     "sttsread: the default session's folder %s holds no voices (error 0x%08X): write the voices "
                     "there, or give --session FILE naming a session whose DataPath holds them\n",
                     dataPathOf("").c_str(), static_cast<unsigned>(r));
        return;
    }
    if (named.empty()) {
        std::fprintf(stderr, "sttsread: no session (error 0x%08X): give --session FILE or set STTS_DEFAULTSESSION\n",
                     static_cast<unsigned>(r));
        return;
    }
    std::fprintf(stderr, "sttsread: no session from %s%s (error 0x%08X): %s\n", named.c_str(),
                 source ? "" : " (STTS_DEFAULTSESSION)", static_cast<unsigned>(r), sessionAdvice(named, r).c_str());
}

int withSession(const Request& request, const TextInput& input, StopSignals& signals) {
    ttsHandleType session = nullptr;
    if (SNVResult r = ttsNewSession(&session, request.session)) {
        reportNoSession(request.session, r);
        return 1;
    }
    const int status =
        request.action == Action::kVoices ? listVoices(session) : readText(session, request, input, signals);
    if (SNVResult r = ttsDeleteSession(session)) {
        std::fprintf(stderr, "sttsread: closing the session failed (error 0x%08X)\n", static_cast<unsigned>(r));
        return status ? status : 1;
    }
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    std::setlocale(LC_CTYPE, "");
    Request request;
    if (int status = parseOptions(argc, argv, &request)) return status;
    if (request.action == Action::kHelp) return usage(stdout);
    if (request.action == Action::kVersion) return printVersion();
    StopSignals signals;
    TextInput input;
    if (request.action != Action::kVoices) {
        if (int status = input.open(request)) return status;
    }
    return withSession(request, input, signals);
}

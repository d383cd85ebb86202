/*
 * Turns the command line into a Request and refuses what cannot work before a session is opened.
 * parseOptions walks the arguments: valueOf tells whether an option takes the next one, and
 * takeOption stores it, through a helper where the value needs parsing. Rules that join several
 * options wait until the walk is over, since options come in any order. The steps return 0 to go
 * on, or an exit status after printing the reason: 2 for a wrong command line, 1 for a file that
 * cannot be used.
 */
#include "options.h"
#include <algorithm>
#include <arpa/inet.h>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string_view>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace sttsread {

namespace {

// The options that take a value, with what the value is called.
const char* valueOf(std::string_view option) {
    // An option listed here swallows the next argument, whatever it looks like; one left out
    // reaches takeOption with a null value. A new option with a value therefore needs an entry
    // here, a branch in takeOption and its name in kOptions.
    static const std::map<std::string_view, const char*> kValues = {
        {"--session", "a file name"}, {"--text", "a text"},
        {"--file", "a file name"},    {"--voice", "a voice name"},
        {"--rate", "a sample rate"},  {"--coding", "a coding"},
        {"--out", "a file name"},     {"--speed", "a number"},
        {"--pitch", "a number"},      {"--volume", "a number"},
        {"--param", "KEYWORD=VALUE"}, {"--modules", "FIRST,LAST"},
        {"--tap", "a module name"},   {"--stream", "a port number or ADDRESS:PORT"},
    };
    const auto found = kValues.find(option);
    return found == kValues.end() ? nullptr : found->second;
}

bool parseRate(const char* text, uint32_t* rate) {
    // strtoull alone would take blanks, a sign or trailing letters: "-1" would wrap to a huge
    // number and "16k" would read as 16. Only digits are let through, and the empty text is
    // refused apart, since strspn finds nothing wrong with it.
    if (!*text || std::strspn(text, "0123456789") != std::strlen(text)) return false;
    errno = 0;
    const unsigned long long value = std::strtoull(text, nullptr, 10);
    // The value is compared before the cast narrows it, so 4294967296 is refused instead of
    // becoming 0.
    if (errno == ERANGE || value == 0 || value > UINT32_MAX) return false;
    *rate = static_cast<uint32_t>(value);
    return true;
}

bool parseNumber(const char* text, int32_t* number) {
    char* end = nullptr;
    errno = 0;
    const long long value = std::strtoll(text, &end, 10);
    // On an empty text end stays at its terminator, so *end alone would accept it as 0. In "12a"
    // end stops at the a and the number is refused; "-5" and "+5" hold.
    if (!*text || *end || errno == ERANGE || value < INT32_MIN || value > INT32_MAX) return false;
    *number = static_cast<int32_t>(value);
    return true;
}

bool isCoding(std::string_view coding) {
    return coding == TTS_AUDIO_LINEAR || coding == TTS_AUDIO_ALAW || coding == TTS_AUDIO_MULAW;
}

// Gives "out" for "out/a.wav", "." for "a.wav" and "/" for "/a.wav", where cutting at the slash
// would leave an empty name.
std::string folderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The text file must be there to be read (standard input and addresses
// are taken as they come).
int checkTextFile(const char* name) {
    if (std::strcmp(name, "-") == 0 || isAddress(name)) return 0;
    struct stat about;
    const char* cause = nullptr;
    if (stat(name, &about) != 0) cause = std::strerror(errno);
    else if (S_ISDIR(about.st_mode)) cause = "it is a folder";
    else if (access(name, R_OK) != 0) cause = std::strerror(errno);
    if (!cause) return 0;
    std::fprintf(stderr,
                 "sttsread: cannot read the text file %s: %s; give a readable text file, or - for standard input\n",
                 name, cause);
    return 1;
}

// The sound file must be one that can be written, in a folder that exists.
int checkSoundFile(const char* name) {
    const std::string folder = folderOf(name);
    struct stat about;
    const char* cause = nullptr;
    // A file that exists must itself be writable; a new one needs a folder in which it can be
    // created. The name is looked up as typed, so a numbered name is judged by its folder unless a
    // file has that very name.
    if (stat(name, &about) == 0) {
        if (S_ISDIR(about.st_mode)) cause = "it is a folder";
        else if (access(name, W_OK) != 0) cause = std::strerror(errno);
    } else if (stat(folder.c_str(), &about) != 0 || !S_ISDIR(about.st_mode)) {
        std::fprintf(stderr,
                     "sttsread: cannot write the sound file %s: the folder %s does not exist; create it or "
                     "give --out a file in an existing folder\n",
                     name, folder.c_str());
        return 1;
    } else if (access(folder.c_str(), W_OK) != 0) {
        cause = std::strerror(errno);
    }
    if (!cause) return 0;
    std::fprintf(stderr, "sttsread: cannot write the sound file %s: %s; give --out a file you may write\n", name,
                 cause);
    return 1;
}

// A name that ends as a compressed sound file does gets raw samples all the
// same: the user hears of it before the file is written.
void noteRawSamples(const char* name) {
    const char* dot = std::strrchr(name, '.');
    // The last dot may belong to a folder: in "a.mp3/speech" a slash follows it, so the file
    // itself has no ending.
    if (!dot || std::strchr(dot, '/')) return;
    for (const char* ending : {".mp3", ".ogg", ".oga", ".opus", ".flac", ".m4a", ".aac", ".wma"}) {
        if (strcasecmp(dot, ending) != 0) continue;
        std::fprintf(stderr,
                     "sttsread: %s gets raw samples, not %s: a name ending in \".wav\" gives a WAV file (\".asf\" "
                     "an ASF file)\n",
                     name, dot + 1);
        return;
    }
}

// A command line that asks for nothing or for two things: the reason in
// one line, then where the whole usage is.
int usageError(const std::string& reason) {
    std::fprintf(stderr, "sttsread: %s\nsttsread: see sttsread --help for the options\n", reason.c_str());
    return 2;
}

// Every option, for the nearest one to a mistyped name.
constexpr std::string_view kOptions[] = {
    "--session", "--voices", "--text",   "--file",    "--voice",  "--rate",    "--coding",
    "--out",     "--play",   "--stream", "--ssml",    "--markup", "--events",  "--speed",
    "--pitch",   "--volume", "--param",  "--modules", "--tap",    "--version", "--help",
};

// The number of single-character edits that turn a into b.
size_t editDistance(std::string_view a, std::string_view b) {
    // One row of the edit table is enough: after i rounds row[j] is the distance between the first
    // i characters of a and the first j of b. Before the first round it is j, the insertions that
    // make the beginning of b from nothing.
    std::vector<size_t> row(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        size_t diagonal = row[0];
        row[0] = i;
        for (size_t j = 1; j <= b.size(); ++j) {
            const size_t above = row[j];
            // The three choices are dropping a character of a, adding one of b, and replacing one
            // by the other, which is free when they are equal. "txt" becomes "text" by one
            // addition, so their distance is 1.
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

std::string_view withoutDashes(std::string_view name) {
    while (!name.empty() && name.front() == '-') name.remove_prefix(1);
    return name;
}

// The option a mistyped name most likely meant: the only one it starts
// (-h, --vers), else the one within two edits of it (--txt, --voise); empty
// when none or several are that near.
std::string_view nearestOption(std::string_view given) {
    const std::string_view name = withoutDashes(given);
    // An empty name starts every option, so bare dashes get no suggestion.
    if (name.empty()) return {};
    std::string_view started, nearest;
    // A distance must be below 3 to be taken, which is the limit of two edits. Distances of
    // exactly 3 are counted as ties too, but nearest is still empty then, so nothing is suggested;
    // the first closer option sets the count back to 1.
    size_t startedCount = 0, nearestDistance = 3, nearestCount = 0;
    for (const std::string_view option : kOptions) {
        const std::string_view bare = withoutDashes(option);
        if (bare.substr(0, name.size()) == name) {
            started = option;
            ++startedCount;
        }
        const size_t distance = editDistance(name, bare);
        if (distance < nearestDistance) {
            nearest = option;
            nearestDistance = distance;
            // For "voise", --voices comes first with 2 edits; --voice with 1 replaces it and
            // starts the count anew, so the result is unique.
            nearestCount = 1;
        } else if (distance == nearestDistance) {
            ++nearestCount;
        }
    }
    // A single option begun by the name wins over the edit count. "--vo" begins --voices, --voice
    // and --volume, and no option is within two edits of it, so it yields nothing.
    if (startedCount == 1) return started;
    return nearestCount == 1 ? nearest : std::string_view{};
}

std::string unknownOption(std::string_view option) {
    // A word without dashes is no option mistyped: the text, most likely.
    if (option.empty() || option.front() != '-')
        return "unexpected argument \"" + std::string(option) + "\" (a text to read goes after --text)";
    std::string reason = "unknown option " + std::string(option);
    const std::string_view nearest = nearestOption(option);
    if (!nearest.empty()) reason += " (did you mean " + std::string(nearest) + "?)";
    return reason;
}

// The option that chose an action, as the command line gave it.
const char* actionOption(Action action) {
    switch (action) {
        case Action::kVoices: return "--voices";
        case Action::kText: return "--text";
        case Action::kFile: return "--file";
        case Action::kVersion: return "--version";
        case Action::kHelp: return "--help";
        case Action::kNone: break;
    }
    return "";
}

int badValue(const char* option, const char* value, const char* wanted) {
    std::fprintf(stderr, "sttsread: %s needs %s, not \"%s\"\n", option, wanted, value);
    return 2;
}

// --stream PORT listens on every interface, ADDRESS:PORT on the one of that
// IPv4 address (127.0.0.1: this host only).
int takeStream(const char* value, Request* request) {
    const char* wanted = "a port number from 1 to 65535, or ADDRESS:PORT with an IPv4 address such as 127.0.0.1";
    const char* colon = std::strrchr(value, ':');
    const std::string address = colon ? std::string(value, colon) : "";
    uint32_t port = 0;
    // parsed only serves the check; the address goes on as text. inet_pton takes nothing but four
    // dotted numbers here, so a host name or an empty address, as in ":8080", is refused.
    in_addr parsed{};
    if (!parseRate(colon ? colon + 1 : value, &port) || port == 0 || port > 65535 ||
        (colon && inet_pton(AF_INET, address.c_str(), &parsed) != 1))
        return badValue("--stream", value, wanted);
    request->stream = "port=" + std::to_string(port) + (colon ? " address=" + address : "");
    request->streamName = value;
    return 0;
}

// The order is that of the pipeline, and the places are compared as numbers: TOP is 0, ACU is 5. A
// change in the length of the list must be followed by the 6 in moduleIndex.
constexpr const char* kModules[] = {"TOP", "LES", "FON", "CAT", "SIG", "ACU"};

// The module's place in the pipeline, or -1; the name in capitals.
int moduleIndex(std::string* name) {
    // toupper is undefined for negative values other than EOF, which a plain char outside ASCII
    // may be, hence the cast. The capitals stay in the caller's string, whether the module is
    // known or not.
    for (char& c : *name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    for (int m = 0; m < 6; ++m)
        if (*name == kModules[m]) return m;
    return -1;
}

int takeModules(const char* value, Pipeline* pipeline) {
    const char* comma = std::strchr(value, ',');
    const char* wanted = "FIRST,LAST: two of TOP, LES, FON, CAT, SIG, ACU in pipeline order";
    if (!comma) return badValue("--modules", value, wanted);
    // Only the first comma parts the names: "TOP,CAT,SIG" leaves "CAT,SIG" as the last, which is
    // no module and is refused.
    std::string first(value, comma), last(comma + 1);
    const int from = moduleIndex(&first), to = moduleIndex(&last);
    // Equal places are allowed, so "les,les" runs one stage. The names are stored in capitals,
    // which startsAtTop and endsAtAcu rely on.
    if (from < 0 || to < 0 || from > to) return badValue("--modules", value, wanted);
    pipeline->first = first;
    pipeline->last = last;
    return 0;
}

int takeTap(const char* value, Pipeline* pipeline) {
    std::string module = value;
    const int m = moduleIndex(&module);
    if (m < 0 || module == "ACU")
        return badValue("--tap", value, "a module with a text output: TOP, LES, FON, CAT or SIG");
    pipeline->tap = module;
    return 0;
}

// What the pipeline asks of the rest of the command line.
int checkPipeline(const Request& request) {
    // Runs after the whole command line is read, so that --modules may come before or after the
    // options it is checked against.
    const Pipeline& pipeline = request.pipeline;
    if (!pipeline.startsAtTop() && (request.action != Action::kFile || isAddress(request.text))) {
        std::fprintf(stderr, "sttsread: --modules %s,%s reads the input of %s from a file: give --file FILE\n",
                     pipeline.first.c_str(), pipeline.last.c_str(), pipeline.first.c_str());
        return 2;
    }
    if (!pipeline.endsAtAcu() && (request.out || request.play || !request.stream.empty())) {
        std::fprintf(stderr,
                     "sttsread: --modules %s,%s makes no speech: leave out --out, --play and --stream, or end at ACU\n",
                     pipeline.first.c_str(), pipeline.last.c_str());
        return 2;
    }
    if (!pipeline.tap.empty()) {
        // moduleIndex writes into its argument and the request is const, so it gets copies. With
        // --modules LES,CAT the places run from 1 to 3, and --tap SIG at 4 is refused.
        std::string tap = pipeline.tap, first = pipeline.first, last = pipeline.last;
        const int m = moduleIndex(&tap);
        if (m < moduleIndex(&first) || m > moduleIndex(&last)) {
            std::fprintf(stderr, "sttsread: --tap %s is outside the pipeline %s to %s: tap a module it runs\n",
                         tap.c_str(), first.c_str(), last.c_str());
            return 2;
        }
    }
    return 0;
}

// Takes one option and its value; 0 when it holds.
int takeOption(std::string_view option, const char* value, Request* request) {
    // Takes the action and its argument; value is null for --voices, --version and --help. A
    // second action is refused even when it repeats the first, since request->text holds one text
    // only.
    auto takeAction = [&](Action action) {
        if (request->action != Action::kNone) {
            const std::string first = actionOption(request->action);
            return usageError(first + " and " + std::string(option) + " were both given: give one of --voices, " +
                              "--text, --file, --version and --help, once");
        }
        request->action = action;
        request->text = value;
        return 0;
    };
    // session and out are kept as pointers into argv, which must outlive the request. Given twice,
    // an option of this kind keeps the last value.
    if (option == "--session") request->session = value;
    else if (option == "--voice") request->voice = value;
    else if (option == "--out") request->out = value;
    else if (option == "--play") request->play = true;
    else if (option == "--stream") {
        return takeStream(value, request);
    } else if (option == "--events") request->events = true;
    else if (option == "--ssml" || option == "--markup") {
        const Markup markup = option == "--ssml" ? Markup::kSsml : Markup::kPrompt;
        // kDetect means that neither was given yet. The same option twice is accepted, the two
        // together are refused in either order.
        if (request->markup != Markup::kDetect && request->markup != markup) {
            std::fprintf(stderr, "sttsread: give either --ssml or --markup\n");
            return 2;
        }
        request->markup = markup;
    } else if (option == "--rate") {
        uint32_t rate = 0;
        if (!parseRate(value, &rate)) return badValue("--rate", value, "a sample rate in Hz such as 16000");
        request->rate = rate;
    } else if (option == "--coding") {
        if (!isCoding(value)) return badValue("--coding", value, "l (linear), a (A-law) or u (mu-law)");
        request->coding = value;
    } else if (option == "--speed" || option == "--pitch" || option == "--volume") {
        ProsodyControl& control =
            option == "--speed" ? request->speed : (option == "--pitch" ? request->pitch : request->volume);
        int32_t number = 0;
        if (!parseNumber(value, &number)) return badValue(control.option, value, "a whole number");
        control.value = number;
    } else if (option == "--param") {
        const char* equals = std::strchr(value, '=');
        // The first = parts the two, so "A=b=c" gives the value "b=c". An empty keyword is
        // refused, an empty value ("A=") is kept.
        if (!equals || equals == value) return badValue("--param", value, "KEYWORD=VALUE");
        request->keywords.push_back({std::string(value, equals), equals + 1});
    } else if (option == "--modules") return takeModules(value, &request->pipeline);
    else if (option == "--tap") return takeTap(value, &request->pipeline);
    else if (option == "--voices") return takeAction(Action::kVoices);
    else if (option == "--text") return takeAction(Action::kText);
    else if (option == "--file") return takeAction(Action::kFile);
    else if (option == "--version") return takeAction(Action::kVersion);
    else if (option == "--help") return takeAction(Action::kHelp);
    else return usageError(unknownOption(option));
    return 0;
}

}  // namespace

bool isAddress(const char* name) { return std::strstr(name, "://") != nullptr; }

bool speaksOnStandardOutput(const Request& request) { return request.out && std::strcmp(request.out, "-") == 0; }

bool Pipeline::startsAtTop() const { return first == "TOP"; }
bool Pipeline::endsAtAcu() const { return last == "ACU"; }

int usage(FILE* to) {
    // The text is itself the format string, so a percent sign meant for the reader is doubled:
    // "%%" prints as one.
    std::fprintf(to,
                 "usage: sttsread [--session FILE] --voices\n"
                 "       sttsread [--session FILE] [--voice NAME] [--rate HZ] [--coding C] [--out FILE] [--play]\n"
                 "                [--stream [ADDRESS:]PORT]\n"
                 "                [--ssml | --markup] [--events] [--speed N] [--pitch N] [--volume N]\n"
                 "                [--param KEYWORD=VALUE]... [--modules FIRST,LAST] [--tap MODULE]\n"
                 "                --text TEXT | --file FILE\n"
                 "       sttsread --version | --help\n"
                 "\n"
                 "  --session FILE  read the session from FILE instead of the default source\n"
                 "                  (STTS_DEFAULTSESSION, else the registry's default section)\n"
                 "  --voices        list the voices: speaker, language, gender, rates and codings,\n"
                 "                  description\n"
                 "  --text TEXT     read TEXT (UTF-8)\n"
                 "  --file FILE     read the text of FILE (its coding detected); - or /dev/stdin\n"
                 "                  reads standard input\n"
                 "  --ssml          read the text as SSML\n"
                 "  --markup        read the text as prompt markup\n"
                 "                  (without either, a text that starts with <?xml or <speak is\n"
                 "                  read as SSML, one that starts with <prompt as prompt markup,\n"
                 "                  any other as the instance's ReadingMode says; a text fetched\n"
                 "                  from an address is read as markup when it reads as markup)\n"
                 "  --voice NAME    read with the voice NAME (default: the session's first voice\n"
                 "                  that offers the rate and coding)\n"
                 "  --rate HZ       the voice's sample rate (default 16000, or the first rate the\n"
                 "                  voice offers when it does not offer 16000)\n"
                 "  --coding C      the voice's coding: l linear, a A-law, u mu-law (default l)\n"
                 "  --speed N, --pitch N, --volume N\n"
                 "                  the voice's speed, pitch and volume on the instance's scales\n"
                 "                  (0 to 100, 50 the voice's own, unless the session says other)\n"
                 "  --param KEYWORD=VALUE\n"
                 "                  set an instance keyword, such as ReadingMode=paragraph\n"
                 "  --out FILE      speak into FILE: a WAV file when its name ends with .wav, an\n"
                 "                  ASF file (Windows Media audio) when it ends with .asf, raw\n"
                 "                  samples otherwise; a run of %% or ? in the name numbers the\n"
                 "                  files, one for each utterance; - writes a WAV stream (sizes\n"
                 "                  0xFFFFFFFF) on standard output, and --events then prints on\n"
                 "                  standard error\n"
                 "  --stream [ADDRESS:]PORT\n"
                 "                  serve the speech as an ASF stream over HTTP on PORT until the\n"
                 "                  text ends (a player opens http://HOST:PORT/): on every\n"
                 "                  interface, or only on the IPv4 ADDRESS (127.0.0.1: this host)\n"
                 "  --play          play the speech on the sound device as it is made, the events\n"
                 "                  timed to the playing (STTS_WAVEOUT chooses the device: \"null\"\n"
                 "                  or an ALSA device name); with --out the text is read twice:\n"
                 "                  into the file first, then aloud\n"
                 "  --events        print the events of the reading on standard output: words,\n"
                 "                  phonemes, bookmarks, tags, audio blocks and the total\n"
                 "  --modules FIRST,LAST\n"
                 "                  run the stages FIRST to LAST of TOP, LES, FON, CAT, SIG, ACU\n"
                 "                  (default TOP,ACU); a FIRST after TOP reads --file in its input\n"
                 "                  form, and a LAST before ACU makes no speech\n"
                 "  --tap MODULE    write the output of the stage MODULE (TOP to SIG) in its text\n"
                 "                  form on standard output (SIG: raw samples)\n"
                 "  --version       print the engine's version\n"
                 "  --help          print this text\n"
                 "\n"
                 "Only errors are printed unless --events is given; a long text read with standard\n"
                 "error on a terminal shows its progress there. The first SIGINT, SIGTERM, SIGHUP\n"
                 "or SIGPIPE (a pipe sttsread writes into has lost its reader) stops the reading\n"
                 "and closes the sound file whole; the exit status is then 128 plus the signal's\n"
                 "number.\n");
    // Help that was asked for goes to stdout and succeeds; on another stream it counts as the
    // answer to a wrong command line, with its status 2.
    return to == stdout ? 0 : 2;
}

// Fills the request and returns 0, or an exit status once the reason is printed. The walk goes on
// to the end even after --help, so a later mistake still decides the outcome; on failure the
// request may be left half filled.
int parseOptions(int argc, char** argv, Request* request) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view option = argv[i];
        const char* wanted = valueOf(option);
        if (wanted && i + 1 == argc) return usageError(std::string(argv[i]) + " needs " + wanted);
        // The ++i steps over the value, so it is not taken for an option: after --text, "--help"
        // is a text to read.
        if (int status = takeOption(option, wanted ? argv[++i] : nullptr, request)) return status;
    }
    if (request->action == Action::kNone) return usageError("nothing to do: give --text TEXT, --file FILE or --voices");
    // Listing the voices, the version and the help read no text and write no sound, so the checks
    // below do not apply to them, even if --out was given.
    if (request->action != Action::kText && request->action != Action::kFile) return 0;
    if (int status = checkPipeline(*request)) return status;
    if (request->action == Action::kFile) {
        if (int status = checkTextFile(request->text)) return status;
    }
    // A lone dash must be settled before checkSoundFile, which would look for a file of that name.
    if (speaksOnStandardOutput(*request)) {
        if (!request->pipeline.tap.empty())
            return usageError("--out - and --tap both write on standard output: give --out a file name");
        return 0;
    }
    if (!request->out) return 0;
    if (int status = checkSoundFile(request->out)) return status;
    noteRawSamples(request->out);
    return 0;
}

}  // namespace sttsread

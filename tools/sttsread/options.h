// The command line of sttsread: what a user asked for, checked before
// anything of the engine opens.
#ifndef STTSREAD_OPTIONS_H
#define STTSREAD_OPTIONS_H

#include <cstdint>
#include <optional>
#include <string>
#include <vector>
#include "stts.h"

namespace sttsread {

enum class Action { kNone, kVoices, kText, kFile, kVersion, kHelp };

// How the text is read: markup when an option says so, else SSML when the
// text starts as an SSML document, else the instance's ReadingMode.
enum class Markup { kDetect, kSsml, kPrompt };

// An instance keyword and its value, from --param KEY=VALUE.
struct Keyword {
    std::string key;
    std::string value;
};

// One of the voice controls, in the numbers of the instance's own scale.
struct ProsodyControl {
    const char* option;  // "--speed", "--pitch" or "--volume"
    std::optional<int32_t> value;
};

// The stages a reading runs through (--modules FIRST,LAST): a first module
// after TOP reads --file in its input form; --tap writes a stage's output
// form on standard output.
struct Pipeline {
    std::string first = "TOP";
    std::string last = "ACU";
    std::string tap;  // empty: no tap
    bool startsAtTop() const;
    bool endsAtAcu() const;
};

// The rate a reading asks of a voice without --rate, when the voice offers
// it; a voice that does not is read at the first rate it offers.
constexpr uint32_t kDefaultRate = 16000;

struct Request {
    const char* session = nullptr;
    Action action = Action::kNone;
    const char* text = nullptr;  // --text's text, or --file's name ("-": standard input)
    const char* voice = nullptr;
    std::optional<uint32_t> rate;  // --rate; without it, kDefaultRate when the voice offers it
    std::string coding = TTS_AUDIO_LINEAR;
    const char* out = nullptr;
    std::string stream;      // --stream's destination parameter, "port=PORT[ address=ADDRESS]"; empty without it
    std::string streamName;  // --stream's value, as given
    bool play = false;
    bool events = false;
    Markup markup = Markup::kDetect;
    ProsodyControl speed{"--speed", {}};
    ProsodyControl pitch{"--pitch", {}};
    ProsodyControl volume{"--volume", {}};
    std::vector<Keyword> keywords;
    Pipeline pipeline;
};

// True when --out is "-": the speech goes to standard output as a WAV
// stream, and the events to standard error.
bool speaksOnStandardOutput(const Request& request);

// True for a file or URL address, which the engine fetches itself.
bool isAddress(const char* name);

// Fills request from the command line; 0 when it holds, else the exit
// status, after saying on standard error what is wrong.
int parseOptions(int argc, char** argv, Request* request);

// Prints the usage to `to`; 0 for standard output, 2 otherwise.
int usage(FILE* to);

}  // namespace sttsread

#endif
